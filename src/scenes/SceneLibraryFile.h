#pragma once
// The library's place on disk and the reading of its file.
//
//   <Application Support>/SceneLibrary/scenes.binplist   the records
//   <Application Support>/SceneLibrary/Previews/<name>   their JPEG previews
//
// A library file that exists but cannot be read or decoded is never written
// over: it is renamed beside itself ("scenes.binplist.unreadable-<UTC time>")
// so the scenes in it stay on disk, and the library starts empty. When even
// the rename fails, the file stays where it is and the library refuses to
// write it until the next start. A file that loads but holds records the
// writer would refuse (a NUL character in a name) is set aside the same way
// before those records are left out and the rest written back, so one bad
// value never blocks later saves and nothing is lost from disk.

#include "platform/Expected.h"
#include "scenes/SceneRecord.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace halcyonite {

struct SceneLibraryLocation {
    std::filesystem::path directory;

    // <Application Support>/SceneLibrary
    static SceneLibraryLocation standard();

    std::filesystem::path libraryFile() const { return directory / "scenes.binplist"; }
    std::filesystem::path previewsDirectory() const { return directory / "Previews"; }

    // Both folders, with their parents; an existing folder is no error.
    platform::Status ensureDirectories() const;
};

struct SceneLibraryLoad {
    enum class Outcome {
        // No file yet: an empty library that may be written.
        noFile,
        loaded,
        // The folders could not be made; the file (if any) was not looked at.
        noFolders,
        // The file could not be read or decoded and was renamed.
        setAside,
        // The file held records the writer cannot write back: it was
        // renamed as it was, and the other records loaded and written anew.
        repaired,
        // The file could not be read or decoded, nor renamed: it must not be
        // written over.
        unreadableInPlace,
    };

    Outcome outcome = Outcome::noFile;
    std::vector<SceneRecord> scenes;
    // What went wrong, for the log and the status text.
    std::string problem;
    // Positions (from 1) of the records left out (repaired, or
    // unreadableInPlace when the file could not be renamed).
    std::vector<std::size_t> dropped;
    // Where the unreadable or repaired file went (setAside, repaired).
    std::filesystem::path setAsidePath;

    // Whether a write may replace the file that is on disk now.
    bool mayReplaceFile() const
    {
        return outcome == Outcome::noFile || outcome == Outcome::loaded || outcome == Outcome::setAside
            || outcome == Outcome::repaired;
    }
};

// `now` names the set-aside file.
SceneLibraryLoad loadSceneLibrary(const SceneLibraryLocation& location, SceneTime now);

// Encodes the records and replaces the library file atomically.
platform::Status writeSceneLibrary(const SceneLibraryLocation& location, std::span<const SceneRecord> scenes);

} // namespace halcyonite
