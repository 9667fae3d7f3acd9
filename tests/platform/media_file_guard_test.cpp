// Movies named by outside paths: only a regular file (or a link to one) is
// played; a FIFO, a directory, a device or nothing at all is refused, and the
// check never blocks on a FIFO without a writer.

#include "platform/MediaFileGuard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite::platform {
namespace {

TEST(MediaFileGuard, OnlyRegularFilesArePlayable)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString movie = folder.filePath(QStringLiteral("clip.ogv"));
    {
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really a movie, but a regular file");
    }
    const QString link = folder.filePath(QStringLiteral("link.ogv"));
    ASSERT_EQ(::symlink(movie.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    const QString danglingLink = folder.filePath(QStringLiteral("dangling.ogv"));
    ASSERT_EQ(::symlink("/nonexistent/clip.ogv", danglingLink.toLocal8Bit().constData()), 0);
    const QString fifo = folder.filePath(QStringLiteral("fifo.ogv"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    const struct {
        QString path;
        bool playable;
        const char* what;
    } cases[] = {
        {movie, true, "a regular file"},
        {link, true, "a link to a regular file"},
        {fifo, false, "a FIFO without a writer"},
        {folder.path(), false, "a directory"},
        {QStringLiteral("/dev/zero"), false, "a device that never ends"},
        {danglingLink, false, "a link to nothing"},
        {folder.filePath(QStringLiteral("missing.ogv")), false, "a missing file"},
        {QString(), false, "no path"},
    };
    for (const auto& c : cases) {
        const Status status = MediaFileGuard::checkPlayable(c.path);
        EXPECT_EQ(status.ok(), c.playable) << c.what << ": " << status.error();
        if (!c.playable) {
            EXPECT_FALSE(status.error().empty()) << c.what;
        }
    }
}

} // namespace
} // namespace halcyonite::platform
