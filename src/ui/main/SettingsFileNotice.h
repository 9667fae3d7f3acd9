#pragma once
// The main window's word about the settings file, when there is one to say:
// that the file could not be read and was set aside (with where the copy
// is), or could not be read nor moved (so nothing will be saved), or that a
// save failed (so changes last only until the program quits) — and that the
// disk is full, when the start found it so and switched the graphics
// driver's shader cache off (platform/DriverShaderCache.h).
//
// Each of these is said once in a run, however often the window is opened
// or a save fails again: the notice stays until dismissed, and a case once
// dismissed does not come back. A later case replaces one still shown.
// One per window state (WindowModels::settingsFileNotice), which lives for
// the whole run. Main thread; save failures reported from the defaults'
// writing thread are brought here through the event loop.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>

namespace halcyonite::platform {
class SettingsFile;
}

namespace halcyonite::ui {

class MainWindowState;

class SettingsFileNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window: WindowModels.settingsFileNotice(windowState)")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    enum class Case { diskFull, setAside, notMovable, saveFailed };

    explicit SettingsFileNotice(MainWindowState& state);
    explicit SettingsFileNotice(platform::SettingsFile& defaults, QObject* parent = nullptr);
    ~SettingsFileNotice() override;

    bool shown() const { return !text_.isEmpty(); }
    QString text() const { return text_; }

    Q_INVOKABLE void dismiss();

    // The texts, for the cases above.
    static QString setAsideText(const QString& copyPath);
    static QString notMovableText(const QString& filePath);
    static QString saveFailedText(const QString& reason);
    static QString diskFullText(const QString& cacheFolder);

signals:
    void changed();

private:
    void say(Case what, const QString& text);

    platform::SettingsFile& defaults_;
    QString text_;
    std::set<Case> said_;
};

} // namespace halcyonite::ui
