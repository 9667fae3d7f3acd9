#include "platform/MediaFileGuard.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite::platform {

Status MediaFileGuard::checkPlayable(const QString& path)
{
    if (path.isEmpty())
        return Status::failure("no file named");
    // Opened without waiting (a FIFO does not block the open) and judged by
    // what was opened, not by a look at the name that something swapped in
    // afterwards could pass.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Status::failure("cannot open " + path.toStdString() + ": " + std::strerror(errno));
    struct stat info {};
    const int inspected = ::fstat(fd, &info);
    const int error = errno;
    ::close(fd);
    if (inspected != 0)
        return Status::failure("cannot inspect " + path.toStdString() + ": " + std::strerror(error));
    if (!S_ISREG(info.st_mode))
        return Status::failure(path.toStdString() + " is not a regular file");
    return {};
}

} // namespace halcyonite::platform
