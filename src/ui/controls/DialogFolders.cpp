#include "ui/controls/DialogFolders.h"

#include <QDir>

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

} // namespace halcyonite::ui
