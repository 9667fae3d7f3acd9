#pragma once

// Replacing a file so that readers, a crash or a full disk never see half of
// it: the bytes go to a temporary file beside the target
// ("<name>.tmp-XXXXXX"), are flushed to the disk, and the temporary file is
// renamed over the target. On any failure the old file is left as it was and
// the temporary file is removed. A temporary file left behind by a killed
// process is never read by anyone.

#include "platform/Expected.h"
#include "platform/FolderHandle.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace halcyonite::platform {

// The folder must exist. The last name is never followed as a link: a link
// standing where the file goes is itself replaced by the new file, so a
// link someone put into a folder they can write to never redirects the
// write to the file it points at. The folders on the way are followed. A
// new file gets mode 0666 less the umask (0644 with the usual 022); a
// replaced regular file keeps its mode.
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// The same for the name inside an open folder: the temporary file is made
// with O_EXCL in that folder and renamed over the name there.
Status writeFileAtomically(const FolderHandle& folder, std::string_view name, std::span<const std::uint8_t> bytes);

// For a file of our own that the user may have linked elsewhere (the
// settings file kept in a dotfiles repository): a link is followed, kept,
// and the file it points at replaced, but only while the folder that holds
// the link is private to this user (isPrivate()), so only the user can have
// put it there. In any other folder this is writeFileAtomically.
Status writeFileAtomicallyFollowingLink(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// For kill tests only: called inside every write, once the temporary file
// is flushed and before it is renamed, with the target's name; a test
// program kills itself there to leave what a crash at that moment leaves.
using WriteInterruption = void (*)(std::string_view target);
void setWriteInterruptionForTests(WriteInterruption interruption);
// For writes that are not files (GIO's metadata, through its daemon): the
// interruption is called once the write is done, with a name for it.
void reachWriteInterruption(std::string_view target);

// The name of the file a temporary file of ours stands for ("a.plist" for
// "a.plist.tmp-Ab12Cd"); nothing for any other name.
std::optional<std::string> temporaryFileTarget(std::string_view fileName);

// Whether a file left by an earlier run may be removed: a plain file (not a
// link, folder or device) of this user that nobody has written to for at
// least `minimumAge` (a younger one may belong to a writer still at work).
bool isLeftoverFile(const std::filesystem::path& path, std::chrono::seconds minimumAge);

// Removes, from `folder`, the temporary files a killed writer left behind:
// names of our pattern whose target `isOurTarget` accepts that are leftover
// files (isLeftoverFile). Gives the number removed; errors only mean a file
// stays.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                      const std::function<bool(std::string_view)>& isOurTarget,
                                      std::chrono::seconds minimumAge = std::chrono::minutes(1));

} // namespace halcyonite::platform
