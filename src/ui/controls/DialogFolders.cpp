/*
 * Builds file URLs from plain local paths, never by joining URL text, and falls back to the home
 * folder when the given folder is not local.
 */
#include "ui/controls/DialogFolders.h"

#include <QDir>
#include <QFileInfo>

namespace halcyonite::ui {

QUrl DialogFolders::start()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl DialogFolders::fileIn(const QUrl& folder, const QString& name)
{
    const QString path = folder.isLocalFile() ? folder.toLocalFile() : QDir::homePath();
    return QUrl::fromLocalFile(QDir(path).filePath(name));
}

bool DialogFolders::isFolder(const QUrl& url)
{
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
}

} // namespace halcyonite::ui
