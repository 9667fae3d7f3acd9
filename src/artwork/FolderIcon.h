#pragma once
// One entry of the built-in folder-icon catalogue, and the catalogue itself.
// Only the pictures live on the download server; ids, file names, names and
// versions are compiled in. The table order is data: it is the order of the
// icons within a category on the Folders page and the order in which their
// downloads start.
//
// Ids and file names are used exactly as written, also where they differ in
// letters from the display name ("aged-cartopgraphy", "Persian-carpet.png"):
// the server's files and every stored assignment use them so.

#include "artwork/FolderIconCategory.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace halcyonite {

struct FolderIcon {
    std::string_view id;
    // The file on the server and its cached copy; case-sensitive.
    std::string_view fileName;
    std::string_view displayName;
    FolderIconCategory category;
    // Revision of the image; from 2 on it is asked for in the address.
    std::int64_t version = 1;

    bool operator==(const FolderIcon&) const = default;

    static const std::array<FolderIcon, 48>& builtInIcons();
    // The entries of one category, in table order.
    static std::vector<FolderIcon> icons(FolderIconCategory category);
    // The entry whose id equals `id` exactly, or none.
    static std::optional<FolderIcon> icon(std::string_view id);
};

} // namespace halcyonite
