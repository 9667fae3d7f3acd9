#include "ui/main/SceneFileNames.h"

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
    while (hasSceneExtension(path))
        path.chop(extension.size());
    return path + extension;
}

QList<QString> sceneFiles(const QList<QUrl>& urls)
{
    QList<QString> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // ".hyx" alone is a hidden file without an extension, not a scene file.
        const QString name = path.section(QLatin1Char('/'), -1);
        if (name.size() > extension.size() && hasSceneExtension(name))
            files.append(path);
    }
    return files;
}

} // namespace halcyonite::ui::SceneFileNames
