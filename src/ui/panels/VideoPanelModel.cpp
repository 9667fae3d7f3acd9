/*
 * Tries a chosen video before its path is stored and puts the outcome into the panel's texts.
 * chooseVideo() numbers each try and starts the check, whose callback enters checked(); that drops
 * an answer with an outdated number and otherwise stores the path or words the refusal. A newer
 * choice and clearVideo() both advance the number, so a late answer cannot override them. In
 * message() a refusal comes before the video background's own problem.
 */
#include "ui/panels/VideoPanelModel.h"

#include "engine/CurrentEngine.h"
#include "engine/DisplayManager.h"
#include "engine/WallpaperEngine.h"
#include "engine/VideoFileProbe.h"
#include "settings/SettingsStore.h"
#include "ui/panels/ChosenFiles.h"

namespace halcyonite::ui {

VideoPanelModel::VideoPanelModel(QObject* parent)
    : StorePanelModel(parent),
      check_([](const QString& path, Done done) -> QObject* { return new VideoFileProbe(path, std::move(done)); })
{}

void VideoPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::videoChanged);
    follow(&store, &SettingsStore::themeChanged);
    if (WallpaperEngine* engine = CurrentEngine::get())
        follow(&engine->displayManager(), &DisplayManager::videoProblemChanged);
}

QString VideoPanelModel::message() const
{
    if (!choiceMessage_.isEmpty())
        return choiceMessage_;
    WallpaperEngine* engine = CurrentEngine::get();
    return engine ? engine->displayManager().videoBackground().problem() : QString();
}

QString VideoPanelModel::fileNameText() const
{
    const QString path = settings() ? settings()->video().filePath : QString();
    if (path.trimmed().isEmpty())
        return QStringLiteral("No video selected");
    return lastPathComponent(path);
}

QString VideoPanelModel::uploadLabel() const
{
    return showsClear() ? QStringLiteral("Replace Video") : QStringLiteral("Upload Video");
}

bool VideoPanelModel::showsClear() const
{
    return settings() && !settings()->video().filePath.isEmpty();
}

QStringList VideoPanelModel::videoNameFilters() const
{
    return {QStringLiteral("Videos (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mpg *.mpeg *.ogv *.wmv)"),
            QStringLiteral("All files (*)")};
}

bool VideoPanelModel::chooseVideo(const QVariant& chosen)
{
    const std::optional<QString> path = chosenLocalPath(chosen);
    if (!path || !settings())
        return false;
    // A newer choice replaces a try still running: only its answer counts.
    delete checkInProgress_;
    // Advanced before check_ runs, because the check may answer at once and checked() must then
    // find this number current.
    const int attempt = ++attempt_;
    checking_ = true;
    choiceMessage_.clear();
    emit videoChanged();
    // The callback may be called after the model is gone; the QPointer is null by then and the
    // answer is dropped.
    QPointer<VideoPanelModel> self(this);
    QObject* check = check_(*path, [self, path = *path, attempt](const std::optional<QString>& refusal) {
        if (self)
            self->checked(path, refusal, attempt);
    });
    // If the answer came inside check_, checking_ is already false, or a newer choice has advanced
    // attempt_. checked() ran before this object was known here and could not dispose of it, so it
    // is deleted now.
    if (attempt_ == attempt && checking_)
        checkInProgress_ = check;
    else
        delete check;
    // True means that a try was started, not that the video was accepted.
    return true;
}

void VideoPanelModel::checked(const QString& path, const std::optional<QString>& refusal, int attempt)
{
    if (attempt != attempt_)
        return;
    checking_ = false;
    // Not from inside its own call.
    if (checkInProgress_)
        checkInProgress_->deleteLater();
    // deleteLater() leaves the object alive until the event loop runs, so the pointer is cleared
    // by hand.
    checkInProgress_ = nullptr;
    if (refusal) {
        // Both texts go into one arg() call, so a "%2" within a file name is not taken for the
        // second placeholder.
        choiceMessage_ = QStringLiteral("\u201C%1\u201D cannot be played as a video: %2. The video was not changed.")
                             .arg(lastPathComponent(path), *refusal);
        emit videoChanged();
        return;
    }
    choiceMessage_.clear();
    // The store may have gone away while the check was running.
    if (settings())
        setFilePath(path);
    emit videoChanged();
}

void VideoPanelModel::clearVideo()
{
    if (!settings())
        return;
    // Makes the answer of a try still running outdated, so it cannot store its path over the
    // cleared one.
    ++attempt_;
    checking_ = false;
    choiceMessage_.clear();
    setFilePath(QString());
    emit videoChanged();
}

void VideoPanelModel::setFilePath(const QString& path)
{
    VideoBackgroundParameters video = settings()->video();
    video.filePath = path;
    settings()->setVideo(video);
}

} // namespace halcyonite::ui
