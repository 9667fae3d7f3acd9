#pragma once
// An open folder, for working on the names inside it without going through
// its path again: a folder that someone else can write to (a shared folder,
// /tmp) may have any of its names swapped for a symbolic link between a check
// and a use, so files there are opened, made, renamed and removed relative
// to this descriptor, with the last name never followed as a link.
//
// The folder's own path is followed when it is opened (the user chose it,
// links and all); from then on the handle stays on that folder even when its
// path is renamed.

#include "platform/Expected.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halcyonite::platform {

class FolderHandle {
public:
    static Expected<FolderHandle> open(const std::filesystem::path& folder);

    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    int fd() const { return fd_; }
    // The path it was opened by, for messages.
    const std::filesystem::path& path() const { return path_; }
    std::string shown(std::string_view name) const { return (path_ / std::string(name)).string(); }

    // Whether only this user can change the folder's names: owned by us and
    // writable by neither the group nor others.
    bool isPrivate() const;

    // The whole of a regular file inside the folder, opened without following
    // a link and checked on the open descriptor; none when there is no such
    // name. A link, a folder, a FIFO or a device is refused, and so is a file
    // larger than `maxBytes`.
    Expected<std::optional<std::string>> readFile(std::string_view name, std::size_t maxBytes) const;

    // Removes the name (a file or a link, never a folder). True when it went
    // or was not there.
    bool removeFile(std::string_view name) const;

private:
    FolderHandle(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace halcyonite::platform
