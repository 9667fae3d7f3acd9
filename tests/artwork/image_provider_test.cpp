// QML's image providers read what the caches published, whatever revision
// the address carries, and nothing once the cache is cleared.

#include "ArtworkTestSupport.h"
#include "artwork/ArtworkImageProvider.h"
#include "artwork/FolderIconManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace halcyonite {
namespace {

// Puts a picture on disk, has the manager load it, and requests it through the provider as QML
// would, with no window or QML engine involved.
TEST(ArtworkImageProvider, ServesThePublishedPictureUntilTheCacheIsCleared)
{
    QTemporaryDir dir;
    DownloadServer none;
    none.applicationSupport = dir.path().toStdString();
    FolderIconManager manager(none);
    {
        // QFile makes no parent folders, so the manager has to be constructed first: FolderIcons
        // exists by now only through it. The block closes the file, flushing the bytes before the
        // loading pass reads them.
        QFile file(QString::fromStdString((none.applicationSupport / "FolderIcons" / "Persian-carpet.png").string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::pngBytes(6, 3, Qt::cyan));
    }
    std::unique_ptr<ArtworkImageProvider> provider(ArtworkImageProvider::forFolderIcons(manager));
    EXPECT_TRUE(manager.imageUrl("persian-carpet").isEmpty());

    manager.startLoadingPass();
    ASSERT_TRUE(test::runUntil([&] { return !manager.imageUrl("persian-carpet").isEmpty(); }));
    const QString url = manager.imageUrl("persian-carpet");
    ASSERT_TRUE(url.startsWith("image://folder-icons/persian-carpet?r=")) << url.toStdString();

    QSize size;
    // QML hands a provider the address without its scheme and host; cutting those 21 characters
    // leaves "persian-carpet?r=" and the revision.
    const QImage served = provider->requestImage(url.mid(QString("image://folder-icons/").size()), &size, {});
    EXPECT_EQ(size, QSize(6, 3));
    EXPECT_EQ(served.pixelColor(0, 0), QColor(Qt::cyan));
    // Only the width is checked, so 6x3 may become 2x1 or 2x2.
    EXPECT_EQ(provider->requestImage("persian-carpet?r=99", &size, QSize(2, 2)).width(), 2);

    EXPECT_TRUE(manager.clearCache());
    EXPECT_TRUE(provider->requestImage("persian-carpet?r=1", &size, {}).isNull());
    EXPECT_TRUE(manager.imageUrl("persian-carpet").isEmpty());
}

} // namespace
} // namespace halcyonite
