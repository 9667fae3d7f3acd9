#pragma once
// A folder's custom icon as Linux file managers read it, from two places:
//
//   GIO metadata "metadata::custom-icon" = the picture's file URI
//       (GNOME Files, Nemo, Caja; kept by GVfs's metadata daemon)
//   "Icon=" in the "[Desktop Entry]" group of the folder's ".directory"
//       (Dolphin and other KDE programs)
//
// set() writes both and succeeds when either took. remove() takes off only
// values that point into the folder of pictures we own, so an icon the user
// set with another program stays. current() reads what a file manager
// shows now, from either place.
//
// The chosen folder may be one others can write to (a shared folder, /tmp):
// its ".directory" is read and written inside the open folder, never through
// a link at that name. A link found there is refused with a problem text; one
// swapped in during the write is replaced by our file, its target untouched.
//
// File managers cache a folder's icon by the picture's name, so a changed
// icon must come as a new file; the caller names its pictures so. refresh()
// dates the folder now, which GIO directory monitors on its parent report
// as a change; notifyFileManagers() sends KDE's FilesChanged for the folders
// once per operation.

#include "platform/Expected.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halcyonite::platform {

class CustomFolderIcon {
public:
    struct Outcome {
        bool gio = false;
        bool directoryFile = false;
        // What failed, for a status text; empty when nothing did.
        std::string problem;
        bool ok() const { return gio || directoryFile; }
    };

    static Outcome set(const std::filesystem::path& folder, const std::filesystem::path& picture);
    // Removes values that name a file inside `ownedFolder`; ok() when no
    // value of ours is left in either place.
    static Outcome remove(const std::filesystem::path& folder, const std::filesystem::path& ownedFolder);
    // The picture a file manager shows for the folder: GIO's value first,
    // then the .directory file's; none when neither names one.
    static std::optional<std::filesystem::path> current(const std::filesystem::path& folder);

    // What each place names, read apart: a process killed between the two
    // writes leaves them naming different pictures, or one of them none.
    struct Places {
        std::optional<std::filesystem::path> gio;
        std::optional<std::filesystem::path> directoryFile;
    };
    static Places places(const std::filesystem::path& folder);
    // Makes each place that names no icon, or another picture inside
    // `ownedFolder`, name `picture`; a place naming an icon the user set with
    // another program is left alone, and so is a place GIO cannot write
    // (no GVfs). Whether anything was written.
    static bool complete(const std::filesystem::path& folder, const std::filesystem::path& picture,
                         const std::filesystem::path& ownedFolder);

    // Sets the folder's modification time to now; errors are ignored.
    static void refresh(const std::filesystem::path& folder);
    // One org.kde.KDirNotify FilesChanged on the session bus with the
    // folders' file URLs; nothing without a bus.
    static void notifyFileManagers(const std::vector<std::filesystem::path>& folders);

    static bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder);
};

} // namespace halcyonite::platform
