#pragma once
// The video panel's source: the chosen file's name line, the upload
// button's label and the Clear button. The name line trims the path before
// it decides there is none ("No video selected"); the button and Clear
// look at the path as stored, so a path of spaces (from a scene) reads "No
// video selected" beside "Replace Video" and a Clear that empties it.
//
// A chosen file is tried first (VideoFileProbe: opened in a player of its
// own) and stored as the plain path the dialog gave only when it plays; one
// that does not is refused with a message, and the video stays as it was, so
// a wrong file never turns the desktop black. While the video theme wants a
// movie that does not play (its file went away, the player broke off), the
// message line says why (the video background's problem). Clear empties the
// path alone: the speed, volume, dimming, switches, sizing and quality stay
// for the next video. The sliders, switches and choices are the "video"
// table.

#include "ui/panels/StorePanelModel.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class VideoPanelModel : public halcyonite::ui::StorePanelModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString fileNameText READ fileNameText NOTIFY videoChanged)
    Q_PROPERTY(QString uploadLabel READ uploadLabel NOTIFY videoChanged)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY videoChanged)
    // Why the chosen or wanted video does not play; empty when all is well.
    Q_PROPERTY(QString message READ message NOTIFY videoChanged)
    // A chosen file is being tried.
    Q_PROPERTY(bool checking READ checking NOTIFY videoChanged)
    Q_PROPERTY(QStringList videoNameFilters READ videoNameFilters CONSTANT)

public:
    // Tries a chosen file: `done` is called once, later or at once, with
    // nothing when it plays or why not; the returned object (none: nothing
    // to keep) is deleted when the try is over or replaced.
    using Done = std::function<void(const std::optional<QString>& refusal)>;
    using VideoCheck = std::function<QObject*(const QString& path, Done done)>;

    explicit VideoPanelModel(QObject* parent = nullptr);
    // In place of the VideoFileProbe; tests only.
    void setVideoCheck(VideoCheck check) { check_ = std::move(check); }

    QString fileNameText() const;
    QString message() const;
    bool checking() const { return checking_; }
    QString uploadLabel() const;
    bool showsClear() const;
    QStringList videoNameFilters() const;

    // A file URL or path from the dialog, tried and then stored or refused;
    // false when nothing was chosen (which changes nothing).
    Q_INVOKABLE bool chooseVideo(const QVariant& chosen);
    Q_INVOKABLE void clearVideo();

signals:
    void videoChanged();

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit videoChanged(); }

private:
    void setFilePath(const QString& path);
    void checked(const QString& path, const std::optional<QString>& refusal, int attempt);

    VideoCheck check_;
    QPointer<QObject> checkInProgress_;
    int attempt_ = 0;
    bool checking_ = false;
    QString choiceMessage_;
};

} // namespace halcyonite::ui
