/*
 * Replaces a file's content in one step: the bytes go to a temporary file in the same folder,
 * which is flushed, closed and renamed over the target, so a reader finds the old content or the
 * new, not a mixture. When a step before the rename fails, TemporaryFile's destructor removes the
 * partial file. A process that dies in between leaves it behind, and removeStaleTemporaryFiles()
 * later finds it by name, type, owner and age.
 */
#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite::platform {

namespace {

// Closes the descriptor and removes the temporary file unless released.
class TemporaryFile {
public:
    TemporaryFile(const FolderHandle& folder, int fd, std::string name)
        : folder_(folder), fd_(fd), name_(std::move(name))
    {}
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlinkat(folder_.fd(), name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    std::string shown() const { return folder_.shown(name_); }
    // Closes early so that the caller can see the error. fd_ becomes -1 even on failure, so the
    // destructor does not close the same number again.
    int close()
    {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void keep() { name_.clear(); }

private:
    // Held by reference: the folder must outlive this object, whose destructor unlinks through it.
    const FolderHandle& folder_;
    int fd_;
    std::string name_;
};

// write may take fewer bytes than asked for: if the first call takes 4 of 10, the next starts at
// offset 4 and asks for 6. A call interrupted by a signal is repeated from the same offset. On
// false, errno is the one write left.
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

constexpr std::string_view temporaryMarker = ".tmp-";
constexpr std::size_t temporarySuffixLength = 6;

// Accepts the same characters and length that createTemporary() produces; if one changes without
// the other, leftovers are no longer recognised.
bool isTemporarySuffix(std::string_view suffix)
{
    return suffix.size() == temporarySuffixLength && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// "<name>.tmp-XXXXXX" in the folder, made with O_EXCL (a name someone else
// made first is never used) and mode 0666 so that the kernel applies the
// umask (mkstemp would make it 0600 whatever the umask).
int createTemporary(const FolderHandle& folder, std::string_view target, std::string& name)
{
    static constexpr char letters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    thread_local std::mt19937_64 random(std::random_device{}());
    // The bounds are inclusive and sizeof counts the closing NUL: 63 - 2 gives 61, the index of
    // the last of the 62 letters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = std::string(target) + std::string(temporaryMarker);
        for (std::size_t i = 0; i < temporarySuffixLength; ++i)
            name += letters[pick(random)];
        int fd = ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name already taken is worth another try; any other error goes back at once, with
        // errno for the caller's message.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::atomic<WriteInterruption> writeInterruption = nullptr;

std::string describe(const char* what, const std::string& shown, int error)
{
    return std::string(what) + " " + shown + ": " + std::strerror(error);
}

} // namespace

std::optional<std::string> temporaryFileTarget(std::string_view fileName)
{
    // The last marker counts, so a target that holds one itself survives: "a.tmp-b.tmp-Ab12Cd"
    // gives "a.tmp-b". A marker at position 0 leaves no target name and is refused.
    const auto marker = fileName.rfind(temporaryMarker);
    if (marker == std::string_view::npos || marker == 0
        || !isTemporarySuffix(fileName.substr(marker + temporaryMarker.size())))
        return std::nullopt;
    return std::string(fileName.substr(0, marker));
}

bool isLeftoverFile(const std::filesystem::path& path, std::chrono::seconds minimumAge)
{
    struct stat info {};
    // lstat looks at a link itself, so a link is not taken for a regular file.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // No age asked for: a file dated in the future (a clock set back) goes
    // too.
    if (minimumAge <= std::chrono::seconds(0))
        return true;
    // A file dated in the future has a negative age here and is kept until the clock has passed it
    // by minimumAge.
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
        // The name pattern alone does not make a file ours: the caller also has to recognise the
        // target, such as "notes" for "notes.tmp-a1B2c3".
        if (!target || !isOurTarget(*target))
            continue;
        if (isLeftoverFile(entry.path(), minimumAge) && ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

void setWriteInterruptionForTests(WriteInterruption interruption)
{
    writeInterruption = interruption;
}

void reachWriteInterruption(std::string_view target)
{
    // Copied once, so a reset to null between the test and the call cannot make the call go
    // through a null pointer.
    if (const WriteInterruption interruption = writeInterruption)
        interruption(target);
}

Status writeFileAtomically(const FolderHandle& folder, std::string_view target, std::span<const std::uint8_t> bytes)
{
    const std::string shown = folder.shown(target);
    std::string name;
    int fd = createTemporary(folder, target, name);
    if (fd < 0)
        return Status::failure(describe("cannot create a temporary file for", shown, errno));
    // From here on, each early return closes and removes the temporary file.
    TemporaryFile temporary(folder, fd, name);

    // A new file has the mode the kernel gave the temporary one (0666 less
    // the user's umask); a replaced regular file keeps its own. A link's
    // target is not looked at: the link is what gets replaced.
    struct stat existing {};
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100640 becomes 0640.
    if (::fstatat(folder.fd(), std::string(target).c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(existing.st_mode) && ::fchmod(temporary.fd(), existing.st_mode & 07777) != 0)
        return Status::failure(describe("cannot set the mode of", temporary.shown(), errno));
    if (!writeAll(temporary.fd(), bytes))
        return Status::failure(describe("cannot write", temporary.shown(), errno));
    // The content has to be on the disk before the rename; otherwise a crash could leave the
    // target's name on an empty or partial file.
    if (::fsync(temporary.fd()) != 0)
        return Status::failure(describe("cannot flush", temporary.shown(), errno));
    // Some file systems report a failed write only on closing, so this is checked while the old
    // target is still in place.
    if (temporary.close() != 0)
        return Status::failure(describe("cannot close", temporary.shown(), errno));
    if (const WriteInterruption interruption = writeInterruption.load())
        interruption(target);
    // renameat replaces the name itself: a link there goes, its target stays.
    if (::renameat(folder.fd(), temporary.name().c_str(), folder.fd(), std::string(target).c_str()) != 0)
        return Status::failure(describe("cannot replace", shown, errno));
    // The temporary name went with the rename; without this the destructor would still try to
    // unlink it.
    temporary.keep();
    // The rename is only durable once the folder's entry is on the disk too.
    ::fsync(folder.fd());
    return {};
}

Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    auto folder = FolderHandle::open(path.parent_path());
    if (!folder)
        return Status::failure("cannot write " + path.string() + ": " + folder.error());
    return writeFileAtomically(*folder, path.filename().string(), bytes);
}

Status writeFileAtomicallyFollowingLink(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    auto folder = FolderHandle::open(path.parent_path());
    if (!folder)
        return Status::failure("cannot write " + path.string() + ": " + folder.error());
    const std::string name = path.filename().string();
    struct stat info {};
    // Only a link in a folder for which isPrivate() holds is followed. In the other cases the name
    // itself is replaced, link or not.
    if (::fstatat(folder->fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode)
        || !folder->isPrivate())
        return writeFileAtomically(*folder, name, bytes);
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error || target.filename().empty())
        return writeFileAtomically(*folder, name, bytes);
    // The temporary file is made beside the resolved target rather than beside the link, so the
    // rename stays within one folder.
    return writeFileAtomically(target, bytes);
}

} // namespace halcyonite::platform
