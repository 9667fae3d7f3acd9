/*
 * Opens a folder once, then reads or removes files by name against that descriptor. The descriptor
 * has a single owner: opening creates it, moving hands it on and marks the source with -1, and the
 * destructor closes what is still held. Reading opens the file first and judges its type and size
 * on the open descriptor, so the file checked is the file read.
 */
#include "platform/FolderHandle.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite::platform {

Expected<FolderHandle> FolderHandle::open(const std::filesystem::path& folder)
{
    // An empty path, such as the parent of a bare file name, means the current folder; open would
    // refuse it.
    const std::filesystem::path opened = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Expected<FolderHandle>::failure("cannot open the folder " + opened.string() + ": "
                                               + std::strerror(errno));
    return FolderHandle(fd, opened);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then lose it.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// A failed fstat counts as not private. For a folder of ours, mode 0755 passes and 0775 does not.
bool FolderHandle::isPrivate() const
{
    struct stat info {};
    return ::fstat(fd_, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

Expected<std::optional<std::string>> FolderHandle::readFile(std::string_view name, std::size_t maxBytes) const
{
    using Result = Expected<std::optional<std::string>>;
    // O_NONBLOCK: a FIFO put in the file's place must not hang the open.
    const int fd = ::openat(fd_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::optional<std::string>();
        if (errno == ELOOP)
            return Result::failure(shown(name) + " is a symbolic link; it is left as it is");
        return Result::failure("cannot read " + shown(name) + ": " + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Result::failure("cannot read " + shown(name) + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Result::failure(shown(name) + " is not a regular file");
    // An early refusal by the reported size; the loop counts again because the file can grow while
    // it is read. With maxBytes 100, 100 bytes pass and 101 do not.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return Result::failure(shown(name) + " is too large");
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Result::failure("cannot read " + shown(name) + ": " + std::strerror(errno));
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes)
            return Result::failure(shown(name) + " is too large");
    }
    return std::optional<std::string>(std::move(text));
}

bool FolderHandle::removeFile(std::string_view name) const
{
    // unlinkat needs a terminated string, which a string_view does not promise, hence the copy.
    return ::unlinkat(fd_, std::string(name).c_str(), 0) == 0 || errno == ENOENT;
}

} // namespace halcyonite::platform
