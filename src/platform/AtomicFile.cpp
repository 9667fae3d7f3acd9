#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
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

constexpr std::string_view temporaryMarker = ".tmp-";
constexpr std::size_t temporarySuffixLength = 6;

bool isTemporarySuffix(std::string_view suffix)
{
    return suffix.size() == temporarySuffixLength && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// "<path>.tmp-XXXXXX", made with open(O_EXCL) and mode 0666 so that the
// kernel applies the umask (mkstemp would make it 0600 whatever the umask).
int createTemporary(const std::filesystem::path& path, std::string& name)
{
    static constexpr char letters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    thread_local std::mt19937_64 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path.string() + std::string(temporaryMarker);
        for (std::size_t i = 0; i < temporarySuffixLength; ++i)
            name += letters[pick(random)];
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

std::optional<std::string> temporaryFileTarget(std::string_view fileName)
{
    const auto marker = fileName.rfind(temporaryMarker);
    if (marker == std::string_view::npos || marker == 0
        || !isTemporarySuffix(fileName.substr(marker + temporaryMarker.size())))
        return std::nullopt;
    return std::string(fileName.substr(0, marker));
}

bool isLeftoverFile(const std::filesystem::path& path, std::chrono::seconds minimumAge)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    return std::chrono::system_clock::now() - modified >= minimumAge;
}

std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                      const std::function<bool(std::string_view)>& isOurTarget,
                                      std::chrono::seconds minimumAge)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0;
    std::size_t removed = 0;
    for (const auto& entry : entries) {
        const std::string fileName = entry.path().filename().string();
        const auto target = temporaryFileTarget(fileName);
        if (!target || !isOurTarget(*target))
            continue;
        if (isLeftoverFile(entry.path(), minimumAge) && ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

Status writeFileAtomically(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path path = resolveLink(requested);
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";

    std::string name;
    int fd = createTemporary(path, name);
    if (fd < 0)
        return Status::failure(describe("cannot create a temporary file for", path, errno));
    TemporaryFile temporary(fd, name);

    // A new file has the mode the kernel gave the temporary one (0666 less
    // the user's umask); a replaced one keeps its own.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && ::fchmod(temporary.fd(), existing.st_mode & 07777) != 0)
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
