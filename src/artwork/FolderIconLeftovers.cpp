#include "artwork/FolderIconLeftovers.h"

#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIconComposer.h"
#include "platform/AtomicFile.h"
#include "platform/CustomFolderIcon.h"
#include "platform/DirectoryFileIcon.h"
#include "platform/FolderBookmark.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace halcyonite {

namespace fs = std::filesystem;
using platform::CustomFolderIcon;

namespace {

// Where the record's folder is now, read-only: the bookmark when it
// resolves, else the recorded path.
fs::path folderOf(const FolderAssignment& record)
{
    if (record.bookmarkData)
        if (auto found = platform::FolderBookmark::resolve(*record.bookmarkData))
            return found->path;
    return record.folderPath;
}

} // namespace

FolderIconLeftovers sweepFolderIconLeftovers(const std::vector<FolderAssignment>& records, bool recordsComplete,
                                             const fs::path& dataFolder, const fs::path& appliedFolder,
                                             std::chrono::seconds minimumAge)
{
    FolderIconLeftovers removed;
    removed.temporaryFiles += platform::removeStaleTemporaryFiles(
        dataFolder, [](std::string_view target) { return target == FolderAssignmentStore::fileName; }, minimumAge);
    removed.temporaryFiles +=
        platform::removeStaleTemporaryFiles(appliedFolder, FolderIconComposer::isPictureName, minimumAge);

    // The pictures of each folder key, oldest first: with temporary files
    // gone, an older one is what the folder showed before an interrupted
    // change, which is what its stored record describes.
    std::map<std::string, std::vector<fs::path>> picturesByKey;
    if (recordsComplete) {
        std::vector<std::pair<fs::file_time_type, fs::path>> pictures;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(appliedFolder, error)) {
            const std::string name = entry.path().filename().string();
            if (FolderIconComposer::isPictureName(name) && entry.is_regular_file(error))
                pictures.emplace_back(entry.last_write_time(error), entry.path());
        }
        std::sort(pictures.begin(), pictures.end());
        for (const auto& [time, path] : pictures)
            picturesByKey[path.filename().string().substr(0, 16)].push_back(path);
    }

    std::set<fs::path> shown;
    std::set<std::string> keptKeys;
    for (const FolderAssignment& record : records) {
        const fs::path folder = folderOf(record);
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            keptKeys.insert(FolderIconComposer::folderKey(record.folderPath));
            continue;
        }
        removed.temporaryFiles += platform::removeStaleTemporaryFiles(
            folder, [](std::string_view target) { return target == platform::DirectoryFileIcon::fileName; },
            minimumAge);
        if (!recordsComplete)
            continue;
        const auto picture = CustomFolderIcon::current(folder);
        const bool ours = picture && CustomFolderIcon::isInside(*picture, appliedFolder);
        const auto& own = picturesByKey[FolderIconComposer::folderKey(record.folderPath)];
        if (ours && !record.iconID) {
            // Set, never saved: taken off again.
            if (CustomFolderIcon::remove(folder, appliedFolder).ok()) {
                CustomFolderIcon::refresh(folder);
                ++removed.foldersPutBack;
            } else {
                shown.insert(picture->lexically_normal());
            }
        } else if (ours) {
            shown.insert(picture->lexically_normal());
        } else if (record.iconID && !picture && !own.empty()) {
            // Taken off for a change that never came: the old picture back.
            if (CustomFolderIcon::set(folder, own.front()).ok()) {
                CustomFolderIcon::refresh(folder);
                shown.insert(own.front().lexically_normal());
                ++removed.foldersPutBack;
            } else {
                keptKeys.insert(FolderIconComposer::folderKey(record.folderPath));
            }
        } else if (record.iconID) {
            keptKeys.insert(FolderIconComposer::folderKey(record.folderPath));
        }
    }

    if (!recordsComplete)
        return removed;
    std::error_code error;
    fs::directory_iterator entries(appliedFolder, error);
    if (error)
        return removed;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!FolderIconComposer::isPictureName(name) || shown.contains(entry.path().lexically_normal())
            || keptKeys.contains(name.substr(0, 16)))
            continue;
        if (platform::isLeftoverFile(entry.path(), minimumAge) && ::unlink(entry.path().c_str()) == 0)
            ++removed.orphanPictures;
    }
    return removed;
}

} // namespace halcyonite
