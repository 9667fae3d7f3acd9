#pragma once
// One folder the user chose on the Folders page: which catalogue icon it
// carries, at which scale it was drawn, and a bookmark to find it again.
// Records are never removed; taking an icon off leaves the record with no
// icon and scale 1.0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halcyonite {

struct FolderAssignment {
    // The folder's path when it was chosen; the record's identity.
    std::string folderPath;
    // Its last path component then; never updated.
    std::string folderName;
    std::optional<std::string> iconID;
    // The scale the icon was drawn at (0.5 to 1.2).
    double iconScale = 1.0;
    std::optional<std::vector<std::uint8_t>> bookmarkData;

    bool operator==(const FolderAssignment&) const = default;
};

} // namespace halcyonite
