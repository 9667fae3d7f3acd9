#pragma once

// Replacing a file so that readers, a crash or a full disk never see half of
// it: the bytes go to a temporary file beside the target
// ("<name>.tmp-XXXXXX"), are flushed to the disk, and the temporary file is
// renamed over the target. On any failure the old file is left as it was and
// the temporary file is removed. A temporary file left behind by a killed
// process is never read by anyone.

#include "platform/Expected.h"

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

// The folder must exist. A target that is a symbolic link is followed, so
// the link stays and the file it points at is replaced. A new file gets mode
// 0666 less the umask (0644 with the usual 022); a replaced file keeps its
// mode.
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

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
