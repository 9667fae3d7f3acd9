#pragma once
// A way back to a folder the user chose, for a later run. Linux has no
// bookmarks that follow a folder anywhere, so ours records what survives a
// rename: the path, and the device and inode of the folder. Stored as a small
// binary property list {path, device, inode}.
//
// Resolving gives the path when it still names a directory with that device
// and inode. Otherwise a directory with them in the recorded parent folder is
// the same folder renamed in place: it is given, marked stale so the caller
// records a new bookmark. A folder moved elsewhere, or a different folder
// made at the old path, does not resolve.

#include "platform/Expected.h"
#include "platform/PropertyListCoding.h"

#include <filesystem>
#include <optional>
#include <span>

namespace halcyonite::platform {

struct FolderBookmark {
    struct Resolved {
        std::filesystem::path path;
        bool stale = false;
    };

    // None when `folder` is not a directory that can be looked at.
    static std::optional<Bytes> make(const std::filesystem::path& folder);
    static Expected<Resolved> resolve(std::span<const std::uint8_t> bookmark);
};

} // namespace halcyonite::platform
