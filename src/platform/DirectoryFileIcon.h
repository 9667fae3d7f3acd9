#pragma once
// The folder icon in a ".directory" file, the place KDE's file manager and
// its relatives read it from: the "Icon=" key of the "[Desktop Entry]" group.
//
// The file is edited line by line, as text: Dolphin keeps its view settings
// in other groups of the same file, and people keep comments and translated
// names in it. Setting changes only the Icon line of the group (adding it, or
// the group, when missing); removing takes out only that line, and a group
// header only when we added it. Every other byte stays where it was.
//
// A group we add is marked by a comment line before it, so that taking our
// icon off again leaves the file exactly as it was.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halcyonite::platform {

struct DirectoryFileIcon {
    static constexpr std::string_view fileName = ".directory";
    // Before a group we added at the end of a file that lacked a final line
    // break (the break was added too) and before one added elsewhere.
    static constexpr std::string_view addedAfterBreakMarker =
        "# Folder icon group added by Halcyonite (after a line break)";
    static constexpr std::string_view addedMarker = "# Folder icon group added by Halcyonite";

    // The Icon value of the group, unescaped; none when there is none.
    static std::optional<std::string> icon(std::string_view content);

    // `content` with the group's Icon set to `value` (which holds no line
    // break).
    static std::string setIcon(std::string_view content, std::string_view value);

    // `content` without the group's Icon line when `owned` accepts its value
    // (and without the group when we added it and nothing else is in it);
    // unchanged otherwise.
    static std::string removeIcon(std::string_view content, const std::function<bool(const std::string&)>& owned);

    // True when `content` holds no lines but blank ones: the file can go.
    static bool isEmpty(std::string_view content);
};

} // namespace halcyonite::platform
