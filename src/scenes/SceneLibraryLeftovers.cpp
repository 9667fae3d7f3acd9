/*
 * Clears what interrupted saves left in the library folder. One pass removes temporary files from
 * both folders, matched by the name of the file they were meant to become; the other compares the
 * previews folder with the names the given records use. Both leave the age test to the platform
 * helpers and report how many files went.
 */
#include "scenes/SceneLibraryLeftovers.h"

#include "platform/AtomicFile.h"
#include "scenes/PreviewFileName.h"
#include "scenes/SceneIdText.h"

#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace halcyonite {

namespace fs = std::filesystem;

namespace {

// "<scene id>.jpg", the only name the library gives a preview.
bool isPreviewName(std::string_view name)
{
    // The suffix test runs first, so the subtraction cannot go below zero: "a.jpg" leaves "a",
    // which is then refused unless it parses as a scene id.
    constexpr std::string_view extension = ".jpg";
    return name.ends_with(extension) && parseSceneId(name.substr(0, name.size() - extension.size())).has_value();
}

} // namespace

SceneLibraryLeftovers removeStaleTemporaryFiles(const SceneLibraryLocation& location, std::chrono::seconds minimumAge)
{
    const std::string libraryName = location.libraryFile().filename().string();
    SceneLibraryLeftovers removed;
    removed.temporaryFiles = platform::removeStaleTemporaryFiles(
        location.directory, [&](std::string_view target) { return target == libraryName; }, minimumAge);
    removed.temporaryFiles +=
        platform::removeStaleTemporaryFiles(location.previewsDirectory(), isPreviewName, minimumAge);
    return removed;
}

std::size_t removeOrphanPreviews(const SceneLibraryLocation& location, std::span<const SceneRecord> scenes,
                                 std::chrono::seconds minimumAge)
{
    std::set<std::string, std::less<>> named;
    for (const SceneRecord& record : scenes)
        if (record.previewFileName)
            named.insert(*record.previewFileName);

    std::error_code error;
    fs::directory_iterator entries(location.previewsDirectory(), error);
    if (error)
        return 0;
    std::size_t removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // A file counts only when unlink succeeds, so one that another process removed first is
        // not reported.
        if (isPreviewName(name) && !named.contains(name) && platform::isLeftoverFile(entry.path(), minimumAge)
            && ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace halcyonite
