#pragma once
// What a process killed while changing folder icons leaves behind, found
// at the next start:
//
//   - temporary files of the atomic writes: "FolderAssignments.plist.tmp-*"
//     beside the records, "*.png.tmp-*" among the applied pictures and
//     ".directory.tmp-*" in the chosen folders;
//   - a folder that shows one of our pictures while its stored record says
//     it has no icon (killed after the icon was set, before the record was
//     saved). The folder is put back to what the record says: its icon is
//     taken off. The record cannot be brought up to the folder instead, since
//     a picture does not tell which catalogue icon it was drawn from, and the
//     user never saw that change reported;
//   - a folder whose record has an icon but which shows none (killed
//     between taking the old icon off and setting the new one): the oldest
//     picture of that folder, the one from before the change, is set back;
//   - a folder whose two places disagree: GIO's metadata and the .directory
//     file are written one after the other, so a kill between them leaves
//     one naming the new picture and the other the old one, or none. Both
//     are made to name the picture the folder shows (GIO's first), and a
//     place naming a picture of ours that is gone is taken off;
//   - applied pictures that no folder shows: an older size or icon whose
//     removal never came, a picture written before the folder was set. A
//     picture either place of any folder names is never one of them.
//
// Only temporary files of our naming, of this user and plain files. In our
// own folders (the records' and the pictures') they go at once when this
// process holds the single-instance claim, else when untouched for a minute
// (a writer still at work touches its file; platform/SoleWriter.h); in the
// user's folders always after a minute, since they are not ours alone.
// Pictures of a folder that cannot be reached now (an unplugged disk) are
// kept, as is every picture of a folder whose record has an icon that could
// not be set back. A folder killed after its new icon was set but before the
// record was saved keeps the new picture: nothing on disk tells which size
// or icon it was, and the record still names an icon of ours.
//
// Touches the user's folders, so it runs off the GUI thread.

#include "artwork/FolderAssignment.h"
#include "platform/SoleWriter.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace halcyonite {

struct FolderIconLeftovers {
    std::size_t temporaryFiles = 0;
    std::size_t orphanPictures = 0;
    std::size_t foldersPutBack = 0;

    std::size_t total() const { return temporaryFiles + orphanPictures + foldersPutBack; }
};

// `records` as the file holds them; `dataFolder` holds the records' file and
// `appliedFolder` our pictures. Without `recordsComplete` (the file was
// missing, unreadable or had records left out) only temporary files go: a
// picture no known record explains may still be shown by a folder.
// `ownFolderAge` is for the data and pictures folders, `userFolderAge` for
// the chosen folders.
FolderIconLeftovers sweepFolderIconLeftovers(const std::vector<FolderAssignment>& records, bool recordsComplete,
                                             const std::filesystem::path& dataFolder,
                                             const std::filesystem::path& appliedFolder,
                                             std::chrono::seconds ownFolderAge = platform::ownFolderLeftoverAge(),
                                             std::chrono::seconds userFolderAge = platform::sharedFolderLeftoverAge);

} // namespace halcyonite
