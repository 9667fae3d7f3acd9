/*
 * Opens a picture path once, checks the open descriptor, and decodes from memory what was read
 * through it. openRegularFile hands its checked size to readUpTo, which reads no more than that
 * even if the file grows meanwhile. checkImageFile stops after probing the head; readImage runs
 * readBytes and then decode, and adds the path to decode's message, as decode knows only bytes.
 */
#include "platform/ImageFileGuard.h"

#include <QBuffer>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace halcyonite::platform {
namespace {

std::string describe(const QString& path)
{
    return path.toStdString();
}

// Owns one descriptor, with -1 for none. Assignment swaps, so the descriptor held before passes to
// the temporary on the right and is closed when that dies. This lets openRegularFile fill an
// object its caller keeps alive for the reading.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Opened once, without blocking (a FIFO does not wait for a writer), and
// checked on the descriptor itself, so the file cannot be swapped between
// checking and reading.
Expected<std::int64_t> openRegularFile(const QString& path, std::int64_t sizeCap, FileDescriptor& fd)
{
    using Result = Expected<std::int64_t>;
    if (path.isEmpty())
        return Result::failure("no file named");
    const QByteArray native = path.toLocal8Bit();
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // named by the path from becoming the process's controlling one.
    fd = FileDescriptor(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return Result::failure("cannot open " + describe(path) + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return Result::failure("cannot inspect " + describe(path) + ": " + std::strerror(errno));
    // The type is tested before the size because st_size tells the length of the contents only for
    // a regular file.
    if (!S_ISREG(info.st_mode))
        return Result::failure(describe(path) + " is not a regular file");
    // A file of exactly sizeCap bytes still passes.
    if (info.st_size > sizeCap)
        return Result::failure(describe(path) + " is larger than " + std::to_string(sizeCap) + " bytes");
    return std::int64_t(info.st_size);
}

// Up to `count` bytes from the descriptor; fewer when the file is shorter.
Expected<QByteArray> readUpTo(int fd, std::int64_t count, const QString& path)
{
    QByteArray bytes;
    // The whole buffer is allocated up front; count comes from the size already held against the
    // cap, which bounds it.
    bytes.resize(qsizetype(count));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        // A signal can interrupt the read before any byte arrives; that is no error, so it is
        // tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Expected<QByteArray>::failure("cannot read " + describe(path) + ": " + std::strerror(errno));
        if (n == 0)
            break; // shrank while we read: take what is there
        done += n;
    }
    // Cuts off the unfilled tail, which would otherwise pass for file contents after an early end.
    bytes.resize(done);
    return bytes;
}

} // namespace

Expected<QByteArray> ImageFileGuard::readBytes(const QString& path, std::int64_t sizeCap)
{
    FileDescriptor fd(-1);
    const auto size = openRegularFile(path, sizeCap, fd);
    if (!size)
        return Expected<QByteArray>::failure(size.error());
    return readUpTo(fd.get(), *size, path);
}

Status ImageFileGuard::checkImageFile(const QString& path, std::int64_t sizeCap)
{
    FileDescriptor fd(-1);
    const auto size = openRegularFile(path, sizeCap, fd);
    if (!size)
        return Status::failure(size.error());
    // The formats tell themselves by their first bytes (an SVG may start
    // with a long comment before its element).
    constexpr std::int64_t headSize = 64 * 1024;
    // A 10 MiB file gives 65536 bytes here, a 2000-byte file all 2000.
    auto head = readUpTo(fd.get(), std::min(*size, headSize), path);
    if (!head)
        return Status::failure(head.error());
    QBuffer buffer(&*head);
    buffer.open(QIODevice::ReadOnly);
    // The reader sees only a buffer, with no file name, so a suffix such as ".png" cannot sway the
    // answer.
    if (!QImageReader(&buffer).canRead())
        return Status::failure(describe(path) + " is not a picture");
    return {};
}

Expected<ImageFileGuard::Picture> ImageFileGuard::readImage(const QString& path, std::int64_t sizeCap, int maxSide)
{
    using Result = Expected<Picture>;
    auto bytes = readBytes(path, sizeCap);
    if (!bytes)
        return Result::failure(bytes.error());
    auto picture = decode(*bytes, maxSide);
    if (!picture)
        return Result::failure(describe(path) + " is not a readable image: " + picture.error());
    return picture;
}

Expected<ImageFileGuard::Picture> ImageFileGuard::decode(const QByteArray& bytes, int maxSide)
{
    using Result = Expected<Picture>;
    // QBuffer needs a non-const array; the copy shares its data with bytes, so no pixels are
    // duplicated.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(decodeAllocationLimitMiB);
    Picture picture;
    // Taken from the header before any decoding, and not yet turned by the orientation tag. It is
    // invalid when the format cannot tell its size in advance.
    picture.sourceSize = reader.size();
    if (picture.sourceSize.isValid() && maxSide > 0
        && (picture.sourceSize.width() > maxSide || picture.sourceSize.height() > maxSide)) {
        // With maxSide 8192, a 12000x6000 picture is decoded as 8192x4096. A maxSide of 0 or less
        // turns scaling off.
        reader.setScaledSize(picture.sourceSize.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    }
    if (!reader.read(&picture.image) || picture.image.isNull())
        return Result::failure(reader.errorString().toStdString());
    // Unscaled, the decoded image is already upright and its size is the source's. Scaled, only
    // the header's size will do, and a quarter turn swaps its sides: 12000x6000 becomes
    // 6000x12000. The Rotate90 bit is also set in Qt's 270-degree value and in the mirrored
    // quarter turns, so one test covers them.
    if (!reader.scaledSize().isValid())
        picture.sourceSize = picture.image.size();
    else if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        picture.sourceSize.transpose(); // turned upright by its orientation tag
    return picture;
}

} // namespace halcyonite::platform
