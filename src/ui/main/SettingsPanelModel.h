#pragma once
// The settings page's rules: the frame-rate texts and the unlimited
// warning, the displays, the three restore actions, clearing the image
// caches, the shortcut recorder's start, rewatching the guide, the feedback
// form and the version line. The switches and selectors bind the settings
// store and the window's stored flags directly. One per window (see
// WindowModels).
//
// The image caches are cleared by the clearers the application registers
// (the cover cache, the folder-icon cache); each reports whether every file
// went. The button then shows its outcome for 2.5 s and takes no click.

#include "ui/main/DisplayListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace halcyonite::ui {

class MainWindowState;

class SettingsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window: WindowModels.settingsPanel(windowState)")
    Q_PROPERTY(QString frameRateValueText READ frameRateValueText NOTIFY changed)
    Q_PROPERTY(QString frameRateDescription READ frameRateDescription NOTIFY changed)
    // 0 ... 3 for 30, 48, 60 and unlimited: the description's shade.
    Q_PROPERTY(int frameRateIndex READ frameRateIndex NOTIFY changed)
    Q_PROPERTY(bool showsUnlimitedWarning READ showsUnlimitedWarning NOTIFY changed)
    Q_PROPERTY(halcyonite::ui::DisplayListModel* displays READ displays CONSTANT)
    // "idle", "cleared" or "failed" (some files stayed).
    Q_PROPERTY(QString cacheClearState READ cacheClearState NOTIFY changed)
    Q_PROPERTY(QString cacheClearTitle READ cacheClearTitle NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    using CacheClearer = std::function<bool()>;
    static constexpr int cacheClearedMilliseconds = 2500;

    explicit SettingsPanelModel(MainWindowState& state);

    QString frameRateValueText() const;
    QString frameRateDescription() const;
    int frameRateIndex() const;
    bool showsUnlimitedWarning() const;
    DisplayListModel* displays() const { return displays_; }
    QString cacheClearState() const;
    QString cacheClearTitle() const;
    // "Halcyonite v" + the application's version, "0.1.0" when it has none.
    static QString versionText();

    void addCacheClearer(CacheClearer clearer) { clearers_.push_back(std::move(clearer)); }

    Q_INVOKABLE void dismissUnlimitedWarning();
    Q_INVOKABLE void restorePopularBadges();
    Q_INVOKABLE void restoreNewBadges();
    Q_INVOKABLE void restoreWarnings();
    Q_INVOKABLE void clearImageCache();
    Q_INVOKABLE void beginShortcutRecording();
    Q_INVOKABLE void rewatchTutorial();
    Q_INVOKABLE void openFeedbackSheet();

signals:
    void changed();

private:
    QPointer<MainWindowState> state_;
    DisplayListModel* displays_;
    std::vector<CacheClearer> clearers_;
    bool lastClearFailed_ = false;
};

} // namespace halcyonite::ui
