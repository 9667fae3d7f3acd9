/*
 * Resolves where the scene library lives, and reads and writes its file without losing scenes. A
 * load makes the folders, reads and decodes the file, and records the result in a SceneLibraryLoad
 * whose outcome later decides whether the file may be replaced. A file that cannot be decoded is
 * renamed; one with records the encoder would refuse is renamed first and then rewritten without
 * them. Writing encodes the full list before it touches the disk.
 */
#include "scenes/SceneLibraryFile.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SetAsideName.h"
#include "platform/UnwritableRecords.h"
#include "scenes/PreviewFileName.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/WholeFileReader.h"

#include <QString>

#include <system_error>

namespace halcyonite {

namespace fs = std::filesystem;

SceneLibraryLocation SceneLibraryLocation::standard()
{
    return {platform::Paths::applicationSupport() / "SceneLibrary"};
}

platform::Status SceneLibraryLocation::ensureDirectories() const
{
    for (const fs::path& folder : {directory, previewsDirectory()}) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            return platform::Status::failure("cannot create folder " + folder.string() + ": " + error.message());
        if (!fs::is_directory(folder, error))
            return platform::Status::failure("cannot create folder " + folder.string()
                                             + ": a file of that name is in the way");
    }
    return {};
}

namespace {

// A preview name from a file is used only when it names a file directly in
// the previews folder.
void dropUnsafePreviewNames(std::vector<SceneRecord>& scenes)
{
    // Changes only the records in memory; the file keeps the old name until the next write.
    for (auto& record : scenes)
        record.previewFileName = plainFileNameOrNone(record.previewFileName);
}

// Renames the file beside itself and gives `outcome`; when that fails the
// file stays and must not be written over.
bool setFileAside(SceneLibraryLoad& load, const fs::path& file, SceneTime now, SceneLibraryLoad::Outcome outcome)
{
    // The caller must have set load.problem, because the text of a failed rename is appended to
    // it. unreadableInPlace makes mayReplaceFile false, which keeps later saves off the file.
    auto aside = platform::setFileAside(file, now.unixTime());
    if (!aside) {
        load.outcome = SceneLibraryLoad::Outcome::unreadableInPlace;
        load.problem += "; it could not be set aside: " + aside.error();
        return false;
    }
    load.outcome = outcome;
    load.setAsidePath = *aside;
    return true;
}

// The file as it was goes aside first; only then is the list without the
// records the writer refuses written in its place.
SceneLibraryLoad repairSceneLibrary(const SceneLibraryLocation& location, SceneLibraryLoad load, SceneTime now)
{
    const fs::path file = location.libraryFile();
    load.problem = file.string() + ": " + platform::recordPositionsText(load.dropped)
        + " cannot be saved again (a text holds a NUL character or a date is out of range)";
    if (!setFileAside(load, file, now, SceneLibraryLoad::Outcome::repaired))
        return load;
    load.problem += "; left out, the file as it was kept as " + load.setAsidePath.string();
    // A failed write leaves the outcome at repaired: the old file is already renamed and the
    // scenes are in memory, so a later save can still write them.
    if (auto written = writeSceneLibrary(location, load.scenes); !written)
        load.problem += "; the other scenes could not be written back yet: " + written.error();
    return load;
}

} // namespace

SceneLibraryLoad loadSceneLibrary(const SceneLibraryLocation& location, SceneTime now)
{
    SceneLibraryLoad load;
    if (auto folders = location.ensureDirectories(); !folders) {
        load.outcome = SceneLibraryLoad::Outcome::noFolders;
        load.problem = folders.error();
        return load;
    }
    const fs::path file = location.libraryFile();
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as an existing file and is
    // not mistaken for an empty library that may be written.
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found)
        return load;

    auto bytes = WholeFileReader::read(QString::fromStdString(file.string()));
    if (bytes) {
        auto decoded = decodeWritableSceneRecords(*bytes);
        if (decoded) {
            load.scenes = std::move(decoded->scenes);
            dropUnsafePreviewNames(load.scenes);
            load.dropped = std::move(decoded->dropped);
            if (load.dropped.empty()) {
                load.outcome = SceneLibraryLoad::Outcome::loaded;
                return load;
            }
            return repairSceneLibrary(location, std::move(load), now);
        }
        load.problem = file.string() + ": " + decoded.error();
    } else {
        load.problem = bytes.error();
    }

    // Both results are already recorded in load, so the returned bool is not needed here;
    // load.scenes is still empty on this path.
    setFileAside(load, file, now, SceneLibraryLoad::Outcome::setAside);
    return load;
}

platform::Status writeSceneLibrary(const SceneLibraryLocation& location, std::span<const SceneRecord> scenes)
{
    // Encoding comes first, so a record the encoder refuses leaves the file on disk as it was.
    auto bytes = encodeSceneRecords(scenes);
    if (!bytes)
        return platform::Status::failure(bytes.error());
    return platform::writeFileAtomically(location.libraryFile(), *bytes);
}

} // namespace halcyonite
