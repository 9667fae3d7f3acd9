/*
 * Decides by the ".hyx" ending alone, without opening a file here, both the path an export is
 * written to and which chosen URLs an import takes.
 */
#include "ui/main/SceneFileNames.h"

#include "platform/LocalFilePath.h"

namespace halcyonite::ui::SceneFileNames {

namespace {

const QString extension = QStringLiteral(".hyx");

bool hasSceneExtension(const QString& path)
{
    return path.endsWith(extension, Qt::CaseInsensitive);
}

} // namespace

QString exportPath(const QString& chosenPath)
{
    QString path = chosenPath;
    // Each pass drops four characters, so the loop ends. A path of just ".hyx" is emptied and
    // comes out as ".hyx" again.
    while (hasSceneExtension(path))
        path.chop(extension.size());
    return path + extension;
}

QList<QByteArray> sceneFiles(const QList<QUrl>& urls)
{
    QList<QByteArray> files;
    for (const QUrl& url : urls) {
        const std::optional<QByteArray> path = platform::localPathOfUrl(url);
        if (!path)
            continue;
        // ".hyx" alone is a hidden file without an extension, not a scene file.
        const QByteArray name = path->mid(path->lastIndexOf('/') + 1);
        if (name.size() > extension.size() && name.right(extension.size()).toLower() == extension.toLatin1())
            files.append(*path);
    }
    return files;
}

} // namespace halcyonite::ui::SceneFileNames
