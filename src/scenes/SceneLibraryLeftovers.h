#pragma once
// What a process killed while saving leaves in the scene library folder:
// temporary files of the atomic writes, and preview pictures written before
// the library write that would have named them. Removed when the library
// loads; only files of our own naming and only plain files. The process
// holding the single-instance claim removes them at once (no other writer
// works there); any other waits until they are a minute old (another
// instance may be saving right now; platform/SoleWriter.h).

#include "platform/SoleWriter.h"
#include "scenes/SceneLibraryFile.h"
#include "scenes/SceneRecord.h"

#include <chrono>
#include <cstddef>
#include <span>

namespace halcyonite {

struct SceneLibraryLeftovers {
    std::size_t temporaryFiles = 0;
    std::size_t orphanPreviews = 0;
};

// Temporary files of the library file and of previews.
SceneLibraryLeftovers removeStaleTemporaryFiles(const SceneLibraryLocation& location,
                                                std::chrono::seconds minimumAge = platform::ownFolderLeftoverAge());

// Previews named "<scene id>.jpg" that no record in `scenes` names. Call only
// with the scenes of a library file that was read whole (a set-aside file
// still names its pictures).
std::size_t removeOrphanPreviews(const SceneLibraryLocation& location, std::span<const SceneRecord> scenes,
                                 std::chrono::seconds minimumAge = platform::ownFolderLeftoverAge());

} // namespace halcyonite
