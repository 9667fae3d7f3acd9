#include "platform/MediaFileGuard.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace halcyonite::platform {

Status MediaFileGuard::checkPlayable(const QString& path)
{
    if (path.isEmpty())
        return Status::failure("no file named");
    // stat() only looks: it never opens the file, so a FIFO cannot block it.
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return Status::failure("cannot inspect " + path.toStdString() + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Status::failure(path.toStdString() + " is not a regular file");
    return {};
}

} // namespace halcyonite::platform
