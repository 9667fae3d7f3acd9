/*
 * Turns a folder into a small stored record and later finds the folder again from it. Both
 * directions share one lookup that asks the file system for a directory's device and inode: making
 * writes that pair beside the path, resolving compares the pair with what is on disk now. The
 * recorded path is tried first, and its parent folder is listed only when that does not match.
 */
#include "platform/FolderBookmark.h"

#include <sys/stat.h>

#include <system_error>

namespace halcyonite::platform {

namespace fs = std::filesystem;

namespace {

struct Identity {
    std::int64_t device = 0;
    std::int64_t inode = 0;
    bool operator==(const Identity&) const = default;
};

// stat follows links, so a link to a folder yields its target's numbers. A failed stat or a
// non-directory gives none, which equals no Identity.
std::optional<Identity> directoryIdentity(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return Identity{static_cast<std::int64_t>(info.st_dev), static_cast<std::int64_t>(info.st_ino)};
}

} // namespace

std::optional<Bytes> FolderBookmark::make(const fs::path& folder)
{
    const auto identity = directoryIdentity(folder);
    if (!identity)
        return std::nullopt;
    PropertyList::Dictionary record{{"path", PropertyList(folder.string())},
                                    {"device", PropertyList(identity->device)},
                                    {"inode", PropertyList(identity->inode)}};
    auto bytes = encodeBinaryPropertyList(PropertyList(std::move(record)));
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

Expected<FolderBookmark::Resolved> FolderBookmark::resolve(std::span<const std::uint8_t> bookmark)
{
    using Result = Expected<Resolved>;
    PropertyListLimits limits;
    limits.maxBytes = 64 * 1024;
    auto tree = decodePropertyList(bookmark, limits);
    if (!tree)
        return Result::failure("the bookmark is unreadable: " + tree.error());
    const auto* path = tree->find("path");
    const auto* device = tree->find("device");
    const auto* inode = tree->find("inode");
    if (!path || !path->asString() || path->asString()->empty() || !device || !device->asInteger() || !inode
        || !inode->asInteger())
        return Result::failure("the bookmark lacks its path, device or inode");
    const fs::path recorded(*path->asString());
    const Identity wanted{*device->asInteger(), *inode->asInteger()};

    if (directoryIdentity(recorded) == wanted)
        return Resolved{recorded, false};

    // Renamed in place: the same directory under another name beside it.
    std::error_code error;
    // Only direct children of the parent are looked at: /a/b renamed to /a/c is found as /a/c. A
    // parent that cannot be listed ends the loop and falls to the failure below.
    for (fs::directory_iterator it(recorded.parent_path(), error), end; !error && it != end; it.increment(error)) {
        if (directoryIdentity(it->path()) == wanted)
            return Resolved{it->path(), true};
    }
    return Result::failure("the folder " + recorded.string() + " is gone");
}

} // namespace halcyonite::platform
