/*
 * Loads a file into memory under a size limit, or returns an error naming the path and the reason.
 * Paths starting with a colon go through Qt's resource system, the others through POSIX calls on a
 * single descriptor. The size is tested before reading and, for native files, again as the bytes
 * arrive. The isLargerThan queries look only at file information and open nothing.
 */
#include "scenes/WholeFileReader.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite {

namespace {

platform::Expected<platform::Bytes> failure(const QString& path, const QString& reason)
{
    return platform::Expected<platform::Bytes>::failure("cannot read " + path.toStdString() + ": "
                                                        + reason.toStdString());
}

// Owns an open descriptor and closes it on every way out of the scope. Copying is deleted because
// two owners would close the same number twice, and by then it could belong to another file.
struct FileDescriptor {
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() { ::close(fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int fd;
};

// A compiled-in resource (":/..."): no file system, nothing can block.
platform::Expected<platform::Bytes> readResource(const QString& path, std::int64_t limit)
{
    QFile file(path);
    if (!file.exists())
        return failure(path, QStringLiteral("No such file or directory"));
    // A size equal to the limit is still accepted, here and in the native path.
    if (file.size() > limit)
        return failure(path, QStringLiteral("larger than %1 bytes").arg(limit));
    if (!file.open(QIODevice::ReadOnly))
        return failure(path, file.errorString());
    const QByteArray data = file.readAll();
    return platform::Bytes(data.begin(), data.end());
}

// A file by its path's bytes; `path` is what errors name.
platform::Expected<platform::Bytes> readNative(const QByteArray& native, const QString& path, std::int64_t limit)
{
    // One open, then every check on what was opened: a FIFO or device put in
    // the file's place cannot block the open (non-blocking) or slip past a
    // check made on the name before.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failure(path, QString::fromLocal8Bit(std::strerror(errno)));
    // Placed after the check for a failed open, so a negative descriptor is never closed. In the
    // returns below, the errno text is built before this destructor runs, so close cannot change
    // the reason reported.
    const FileDescriptor closer(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failure(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return failure(path, QStringLiteral("not a regular file"));
    if (info.st_size > limit)
        return failure(path, QStringLiteral("larger than %1 bytes").arg(limit));
    platform::Bytes bytes;
    // The reported size only saves reallocations; the loop reads until end of file, whatever the
    // size was.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        // The file may have grown since fstat. With a limit of 100000, reads of 65536 and 34464
        // bytes pass, while one more byte fails before it is stored.
        if (static_cast<std::int64_t>(bytes.size()) + n > limit)
            return failure(path, QStringLiteral("larger than %1 bytes").arg(limit));
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

} // namespace

platform::Expected<platform::Bytes> WholeFileReader::read(const QString& path, std::int64_t limit)
{
    if (path.startsWith(u':'))
        return readResource(path, limit);
    return readNative(QFile::encodeName(path), path, limit);
}

platform::Expected<platform::Bytes> WholeFileReader::read(const std::filesystem::path& path, std::int64_t limit)
{
    // The native bytes go to open unchanged; the decoded form serves only the error text.
    const QByteArray native = QByteArray::fromStdString(path.native());
    return readNative(native, QFile::decodeName(native), limit);
}

// False also for a missing file or a directory, so false does not mean that read will succeed.
bool WholeFileReader::isLargerThan(const QString& path, std::int64_t limit)
{
    QFileInfo info(path);
    return info.isFile() && info.size() > limit;
}

bool WholeFileReader::isLargerThan(const std::filesystem::path& path, std::int64_t limit)
{
    // stat follows symbolic links and does not open the file, so a FIFO cannot block here.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > limit;
}

} // namespace halcyonite
