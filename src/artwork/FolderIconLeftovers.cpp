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
                                             std::chrono::seconds ownFolderAge, std::chrono::seconds userFolderAge)
{
    FolderIconLeftovers removed;
    removed.temporaryFiles += platform::removeStaleTemporaryFiles(
        dataFolder, [](std::string_view target) { return target == FolderAssignmentStore::fileName; }, ownFolderAge);
    removed.temporaryFiles +=
        platform::removeStaleTemporaryFiles(appliedFolder, FolderIconComposer::isPictureName, ownFolderAge);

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

    auto ours = [&](const std::optional<fs::path>& picture) {
        return picture && CustomFolderIcon::isInside(*picture, appliedFolder);
    };
    auto oursAndThere = [&](const std::optional<fs::path>& picture) {
        std::error_code error;
        return ours(picture) && fs::is_regular_file(*picture, error);
    };

    std::set<fs::path> shown;
    std::set<std::string> keptKeys;
    for (const FolderAssignment& record : records) {
        const fs::path folder = folderOf(record);
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            keptKeys.insert(FolderIconComposer::folderKey(record.folderPath));
            continue;
        }
        // The user's folder is not ours: another program of ours may be
        // writing there right now.
        removed.temporaryFiles += platform::removeStaleTemporaryFiles(
            folder, [](std::string_view target) { return target == platform::DirectoryFileIcon::fileName; },
            userFolderAge);
        if (!recordsComplete)
            continue;
        // GIO's metadata and the .directory file are read apart: a process
        // killed between their writes leaves them naming different
        // pictures, or one of them none, and either may be what a file
        // manager shows.
        const CustomFolderIcon::Places before = CustomFolderIcon::places(folder);
        const auto& own = picturesByKey[FolderIconComposer::folderKey(record.folderPath)];
        if (!record.iconID) {
            // Set, never saved: taken off again.
            if ((ours(before.gio) || ours(before.directoryFile))
                && CustomFolderIcon::remove(folder, appliedFolder).ok()) {
                CustomFolderIcon::refresh(folder);
                ++removed.foldersPutBack;
            }
        } else {
            // The picture the folder shows: the one either place names
            // (GIO's first, as file managers read it), or — taken off for
            // a change that never came — the oldest of its own, the one
            // from before the change.
            // An icon the user set with another program stays as it is.
            const bool usersOwn =
                (before.gio && !ours(before.gio)) || (before.directoryFile && !ours(before.directoryFile));
            std::optional<fs::path> picture;
            if (oursAndThere(before.gio))
                picture = before.gio;
            else if (oursAndThere(before.directoryFile))
                picture = before.directoryFile;
            else if (!own.empty() && !usersOwn)
                picture = own.front();
            if (picture) {
                // Both places name it; one naming another picture of ours
                // or none is brought in line.
                if (CustomFolderIcon::complete(folder, *picture, appliedFolder)) {
                    CustomFolderIcon::refresh(folder);
                    ++removed.foldersPutBack;
                }
            } else {
                keptKeys.insert(FolderIconComposer::folderKey(record.folderPath));
                // A place naming a picture of ours that is gone shows a
                // broken icon: taken off.
                if ((ours(before.gio) || ours(before.directoryFile))
                    && CustomFolderIcon::remove(folder, appliedFolder).ok()) {
                    CustomFolderIcon::refresh(folder);
                    ++removed.foldersPutBack;
                }
            }
        }
        // Whatever either place names now stays, also when a put-back
        // failed: a picture is never removed from under a folder that
        // shows it.
        const CustomFolderIcon::Places after = CustomFolderIcon::places(folder);
        for (const auto& picture : {after.gio, after.directoryFile})
            if (ours(picture))
                shown.insert(picture->lexically_normal());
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
        if (platform::isLeftoverFile(entry.path(), ownFolderAge) && ::unlink(entry.path().c_str()) == 0)
            ++removed.orphanPictures;
    }
    return removed;
}

} // namespace halcyonite
