#include "scenes/SceneLibraryFile.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SetAsideName.h"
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
            return platform::Status::failure("cannot create folder " + folder.string() + ": a file of that name is in the way");
    }
    return {};
}

namespace {

// A preview name from a file is used only when it names a file directly in
// the previews folder.
void dropUnsafePreviewNames(std::vector<SceneRecord>& scenes)
{
    for (auto& record : scenes)
        record.previewFileName = plainFileNameOrNone(record.previewFileName);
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
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found)
        return load;

    auto bytes = WholeFileReader::read(QString::fromStdString(file.string()));
    if (bytes) {
        auto decoded = decodeSceneRecords(*bytes);
        if (decoded) {
            load.outcome = SceneLibraryLoad::Outcome::loaded;
            load.scenes = std::move(*decoded);
            dropUnsafePreviewNames(load.scenes);
            return load;
        }
        load.problem = file.string() + ": " + decoded.error();
    } else {
        load.problem = bytes.error();
    }

    const fs::path aside = platform::setAsideName(file, now.unixTime());
    fs::rename(file, aside, error);
    if (error) {
        load.outcome = SceneLibraryLoad::Outcome::unreadableInPlace;
        load.problem += "; it could not be set aside: " + error.message();
        return load;
    }
    load.outcome = SceneLibraryLoad::Outcome::setAside;
    load.setAsidePath = aside;
    return load;
}

platform::Status writeSceneLibrary(const SceneLibraryLocation& location, std::span<const SceneRecord> scenes)
{
    auto bytes = encodeSceneRecords(scenes);
    if (!bytes)
        return platform::Status::failure(bytes.error());
    return platform::writeFileAtomically(location.libraryFile(), *bytes);
}

} // namespace halcyonite
