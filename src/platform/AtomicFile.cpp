#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite::platform {

namespace {

std::string describe(const char* what, const std::filesystem::path& path, int error)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Closes the descriptor and removes the temporary file unless released.
class TemporaryFile {
public:
    TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    int close()
    {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void keep() { path_.clear(); }

private:
    int fd_;
    std::string path_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on the disk too.
void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::filesystem::path resolveLink(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

} // namespace

Status writeFileAtomically(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path path = resolveLink(requested);
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";

    std::string pattern = path.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Status::failure(describe("cannot create a temporary file for", path, errno));
    TemporaryFile temporary(fd, pattern);

    struct stat existing {};
    mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(temporary.fd(), mode) != 0)
        return Status::failure(describe("cannot set the mode of", temporary.path(), errno));
    if (!writeAll(temporary.fd(), bytes))
        return Status::failure(describe("cannot write", temporary.path(), errno));
    if (::fsync(temporary.fd()) != 0)
        return Status::failure(describe("cannot flush", temporary.path(), errno));
    if (temporary.close() != 0)
        return Status::failure(describe("cannot close", temporary.path(), errno));
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        return Status::failure(describe("cannot replace", path, errno));
    temporary.keep();
    syncFolder(folder);
    return {};
}

} // namespace halcyonite::platform
