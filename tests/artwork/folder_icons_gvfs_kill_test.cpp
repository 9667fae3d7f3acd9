// Folder-icon changes killed at each step with GVfs running: the icon is
// written to two places one after the other (GIO's metadata, then the
// .directory file), so a kill can leave them naming different pictures, or
// one of them none. The next start's sweep leaves every folder like its
// record in both places, and never removes a picture either place names.
//
// GIO chooses its file-system layer at its first call, so the bus is
// started before main(), in a binary of its own.

#include "ArtworkTestSupport.h"
#include "FolderIconsKillRun.h"
#include "GvfsSessionBus.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIconComposer.h"
#include "platform/CustomFolderIcon.h"
#include "platform/DirectoryFileIcon.h"
#include "platform/GioFileMetadata.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using platform::CustomFolderIcon;

const bool busStarted = !test::gvfsBus().address.isEmpty();

struct Step {
    const char* kind;
    const char* operation;
};

std::string describe(const std::vector<Step>& steps)
{
    std::string text;
    for (const Step& step : steps)
        text += std::string(text.empty() ? "" : ", then ") + step.kind + " during " + step.operation;
    return text;
}

// The picture each place names, read as the file managers read them: GIO's
// metadata through GVfs, and the .directory file's Icon line.
struct Places {
    std::optional<fs::path> gio;
    std::optional<fs::path> directoryFile;
};

Places placesOf(const fs::path& folder)
{
    Places places;
    if (auto uri = platform::GioFileMetadata::string(folder, platform::GioFileMetadata::customIcon))
        places.gio = platform::GioFileMetadata::pathOfUri(*uri);
    if (fs::exists(folder / ".directory"))
        if (auto icon = platform::DirectoryFileIcon::icon(test::readText(folder / ".directory")))
            places.directoryFile = fs::path(*icon);
    return places;
}

// The folder is like its record: with an icon, both places name the same
// picture of ours, which exists; without one, neither names one of ours.
// Every picture kept is the one the folder shows.
void expectLikeItsRecord(const FolderAssignment& record, const fs::path& folder, const fs::path& applied)
{
    const Places places = placesOf(folder);
    if (record.iconID) {
        ASSERT_TRUE(places.gio) << "GIO's metadata names no icon; the record says " << *record.iconID;
        EXPECT_EQ(places.directoryFile, places.gio) << "the .directory file and GIO name different pictures";
        EXPECT_TRUE(CustomFolderIcon::isInside(*places.gio, applied)) << places.gio->string();
        EXPECT_TRUE(fs::exists(*places.gio)) << "the folder shows a picture that is gone: " << places.gio->string();
    } else {
        EXPECT_FALSE(places.gio && CustomFolderIcon::isInside(*places.gio, applied)) << places.gio->string();
        EXPECT_FALSE(places.directoryFile && CustomFolderIcon::isInside(*places.directoryFile, applied))
            << places.directoryFile->string();
    }
    for (const auto& entry : fs::directory_iterator(applied))
        EXPECT_EQ(places.gio, entry.path()) << "a picture no folder shows: " << entry.path().filename();
}

TEST(FolderIconsGvfsKill, EveryInterruptedStepLeavesTheFolderLikeItsRecordInBothPlaces)
{
    ASSERT_TRUE(busStarted) << "dbus-daemon did not start";
    // Each kill point of an apply (an icon set on a folder with none) and of
    // a resize (one icon replaced by another picture): the old value off
    // GIO, the new picture written, GIO set, the .directory file written,
    // the records saved. The last rows kill again and again on one folder,
    // each start sweeping what the one before left.
    const std::vector<std::vector<Step>> table = {
        {{"png", "apply"}},
        {{"gio-set", "apply"}},
        {{"directory", "apply"}},
        {{"plist", "apply"}},
        {{"gio-unset", "resize"}},
        {{"png", "resize"}},
        {{"gio-set", "resize"}},
        {{"directory", "resize"}},
        {{"plist", "resize"}},
        {{"gio-set", "resize"}, {"gio-unset", "resize"}, {"directory", "resize"}, {"gio-set", "apply"}},
        {{"gio-unset", "resize"}, {"gio-set", "resize"}, {"plist", "resize"}, {"png", "resize"}},
    };
    for (const auto& steps : table) {
        SCOPED_TRACE(describe(steps));
        const test::KillHome home;
        const fs::path& data = home.data;
        const fs::path& applied = home.applied;
        const fs::path& folder = home.folder;

        for (const Step& step : steps) {
            std::string output;
            ASSERT_TRUE(test::runKilled(data, folder, step.kind, step.operation, true, output)) << output;
            test::age({data, applied, folder});
        }

        FolderAssignmentStore store(data);
        store.waitForSweep();
        EXPECT_EQ(test::temporaryFiles({data, applied, folder}), std::vector<std::string>{});
        ASSERT_EQ(store.assignments().size(), 1u);
        expectLikeItsRecord(store.assignments()[0], folder, applied);
    }
}

} // namespace
} // namespace halcyonite
