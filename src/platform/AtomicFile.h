#pragma once

// Replacing a file so that readers, a crash or a full disk never see half of
// it: the bytes go to a temporary file beside the target
// ("<name>.tmp-XXXXXX"), are flushed to the disk, and the temporary file is
// renamed over the target. On any failure the old file is left as it was and
// the temporary file is removed. A temporary file left behind by a killed
// process is never read by anyone.

#include "platform/Expected.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace halcyonite::platform {

// The folder must exist. A target that is a symbolic link is followed, so
// the link stays and the file it points at is replaced. A new file gets mode
// 0666 less the umask (0644 with the usual 022); a replaced file keeps its
// mode.
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace halcyonite::platform
