#include "ui/panels/VideoPanelModel.h"

#include "settings/SettingsStore.h"
#include "ui/panels/ChosenFiles.h"

namespace halcyonite::ui {

void VideoPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::videoChanged);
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
    setFilePath(*path);
    return true;
}

void VideoPanelModel::clearVideo()
{
    if (settings())
        setFilePath(QString());
}

void VideoPanelModel::setFilePath(const QString& path)
{
    VideoBackgroundParameters video = settings()->video();
    video.filePath = path;
    settings()->setVideo(video);
}

} // namespace halcyonite::ui
