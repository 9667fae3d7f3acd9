// A process killed inside any write of a folder-icon change leaves temporary
// files, pictures and a folder that may not match its record; the next start
// sweeps it all: no temporary file, no picture that no folder shows, and
// every folder showing what its stored record says.

#include "ArtworkTestSupport.h"
#include "FolderIconsKillRun.h"
#include "LocalFolderMetadata.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIconComposer.h"
#include "platform/CustomFolderIcon.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using platform::CustomFolderIcon;

using test::age;
using test::temporaryFiles;

TEST(FolderIconsKill, TheNextStartLeavesNoTemporaryFileNoOrphanAndNoFolderUnlikeItsRecord)
{
    struct Case {
        const char* kind;
        const char* operation;
        // The temporary file the kill leaves: in the data folder, the
        // applied pictures or the chosen folder.
        const char* leftIn;
    };
    const Case cases[] = {
        {"png", "apply", "applied"},  {"directory", "apply", "folder"},  {"plist", "apply", "data"},
        {"png", "resize", "applied"}, {"directory", "resize", "folder"}, {"plist", "resize", "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " during " + c.operation);
        const test::KillHome home;
        const fs::path& data = home.data;
        const fs::path& applied = home.applied;
        const fs::path& folder = home.folder;

        std::string output;
        ASSERT_TRUE(test::runKilled(data, folder, c.kind, c.operation, false, output)) << output;

        const std::string where = c.leftIn;
        const fs::path leftIn = where == "data" ? data : where == "applied" ? applied : folder;
        ASSERT_EQ(temporaryFiles({leftIn}).size(), 1u) << "the kill came inside the write";

        const std::vector<fs::path> folders{data, applied, folder};
        age(folders);
        FolderAssignmentStore store(data);
        store.waitForSweep();

        EXPECT_EQ(temporaryFiles(folders), std::vector<std::string>{});
        ASSERT_EQ(store.assignments().size(), 1u);
        const FolderAssignment& record = store.assignments()[0];
        const auto shown = CustomFolderIcon::current(folder);
        for (const auto& entry : fs::directory_iterator(applied))
            EXPECT_EQ(shown, entry.path()) << "a picture no folder shows: " << entry.path().filename();
        if (record.iconID) {
            ASSERT_TRUE(shown) << "the record says an icon; the folder shows it";
            EXPECT_TRUE(fs::exists(*shown));
        } else {
            EXPECT_FALSE(shown) << "the record says none; the folder shows none of ours";
        }
    }
}

} // namespace
} // namespace halcyonite
