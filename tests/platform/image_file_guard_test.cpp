// Pictures named by outside paths: only regular files of bounded size are
// read, a FIFO or a directory is refused without blocking, a sparse file of
// gigabytes is refused by its size, and what is read is decoded (scaled when
// it is very large) or refused when it is not a picture.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/ImageFileGuard.h"

namespace halcyonite::platform {
namespace {

using ::testing::HasSubstr;

// Gives each test a temporary folder of its own and two helpers that fill it, one with raw bytes
// and one with a real picture, both returning the full path to hand to the guard. The helpers use
// EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so does not
// compile in a function that returns a QString.
class ImageFileGuardTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // The picture format follows from the suffix of the name, since save is given none, so the
    // name needs one such as .png.
    QString picture(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(30, 140, 220));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ImageFileGuardTest, ReadsRegularFilesAndFollowsLinks)
{
    const QString path = write(QStringLiteral("bytes.bin"), QByteArray("0123456789"));
    auto read = ImageFileGuard::readBytes(path);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, QByteArray("0123456789"));

    const QString link = folder.filePath(QStringLiteral("link.bin"));
    ASSERT_TRUE(QFile::link(path, link));
    auto viaLink = ImageFileGuard::readBytes(link);
    ASSERT_TRUE(viaLink) << viaLink.error();
    EXPECT_EQ(*viaLink, *read);
}

TEST_F(ImageFileGuardTest, RefusesWhatIsNotARegularFileOfBoundedSize)
{
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    // With no writer, a plain blocking open for reading would wait for ever, so a guard that
    // blocks shows up here as a hanging test.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString directory = folder.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(directory));
    const QString sparse = folder.filePath(QStringLiteral("sparse"));
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing sets the length to 2147483648 bytes without writing them. The cast comes before
        // the shift because 2 << 30 does not fit a 32-bit int.
        ASSERT_TRUE(file.resize(qint64(2) << 30));
    }
    const QString justOver = write(QStringLiteral("eleven"), QByteArray(11, 'x'));
    struct Case {
        const char* name;
        QString path;
        std::int64_t cap;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO without a writer", fifo, ImageFileGuard::defaultSizeCap, "not a regular file"},
        {"a directory", directory, ImageFileGuard::defaultSizeCap, "not a regular file"},
        {"a device", QStringLiteral("/dev/zero"), ImageFileGuard::defaultSizeCap, "not a regular file"},
        {"a sparse file of 2 GB", sparse, ImageFileGuard::defaultSizeCap, "larger than"},
        {"one byte over the cap", justOver, 10, "larger than"},
        {"a missing file", folder.filePath(QStringLiteral("missing")), ImageFileGuard::defaultSizeCap, "cannot open"},
        {"no path", QString(), ImageFileGuard::defaultSizeCap, "no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ImageFileGuard::readBytes(c.path, c.cap);
        // Ends the test at the first path that is accepted, since the error text below has a
        // meaning only after a refusal.
        ASSERT_FALSE(read);
        EXPECT_THAT(read.error(), HasSubstr(c.reason));
        EXPECT_FALSE(ImageFileGuard::readImage(c.path, c.cap));
    }
    EXPECT_TRUE(ImageFileGuard::readBytes(justOver, 11)) << "exactly the cap is allowed";
}

TEST_F(ImageFileGuardTest, DecodesPicturesAndScalesVeryLargeOnesDown)
{
    auto small = ImageFileGuard::readImage(picture(QStringLiteral("small.png"), 30, 20));
    ASSERT_TRUE(small) << small.error();
    EXPECT_EQ(small->image.size(), QSize(30, 20));
    EXPECT_EQ(small->sourceSize, QSize(30, 20));

    // With a limit of 100 the width of 300 shrinks by a factor of three, so the height of 150
    // becomes 50, while sourceSize keeps the size before scaling.
    auto large =
        ImageFileGuard::readImage(picture(QStringLiteral("large.png"), 300, 150), ImageFileGuard::defaultSizeCap, 100);
    ASSERT_TRUE(large) << large.error();
    EXPECT_EQ(large->image.size(), QSize(100, 50));
    EXPECT_EQ(large->sourceSize, QSize(300, 150));

    // The text is a small regular file, so it passes the checks on type and size and is refused
    // only by decoding; the .png suffix does not help it.
    const auto garbage = ImageFileGuard::readImage(write(QStringLiteral("fake.png"), "not a picture at all"));
    ASSERT_FALSE(garbage);
    EXPECT_THAT(garbage.error(), HasSubstr("not a readable image"));
}

} // namespace
} // namespace halcyonite::platform
