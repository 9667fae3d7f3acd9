// A folder others can write to (sticky and world-writable, like /tmp): while
// its icon is resized, someone flips its ".directory" between a plain file
// and a link to a file of the user's. Our writes land on the name, never on
// the file a link points at.

#include "ArtworkTestSupport.h"
#include "LocalFolderMetadata.h"
#include "artwork/FolderAssignmentStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;

using test::readText;

TEST(FolderIconLinkRace, AFlippedLinkNeverRedirectsTheDirectoryFile)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path shared = root / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const fs::path victim = root / "notes.txt";
    const std::string victimText = "the user's own notes\n";
    std::ofstream(victim, std::ios::binary) << victimText;

    const QImage picture = QImage::fromData(test::pngBytes(64, 48, Qt::darkCyan));
    FolderAssignmentStore store(root / "data");
    store.addAssignment(FolderAssignmentStore::makeFolderAssignment(shared));
    store.assignIcon("batik", {shared.string()}, picture, 1.0);
    ASSERT_TRUE(store.assignments()[0].iconID);

    // Each swap is a rename, so ".directory" is always there: a file one
    // moment, a link to the notes the next.
    std::atomic<bool> stop = false;
    std::atomic<int> flips = 0;
    std::thread flipper([&] {
        std::error_code error;
        for (int n = 0; !stop; ++n) {
            const fs::path staged = shared / ("staged-" + std::to_string(n));
            if (n % 2 == 0)
                fs::create_symlink(victim, staged, error);
            else
                std::ofstream(staged, std::ios::binary) << "[Desktop Entry]\n";
            fs::rename(staged, shared / ".directory", error);
            if (!error)
                ++flips;
        }
    });
    for (int i = 0; i < 100; ++i)
        store.updateAssignmentScale(shared.string(), picture, 0.5 + (i % 8) * 0.1);
    stop = true;
    flipper.join();

    EXPECT_GT(flips.load(), 100);
    EXPECT_EQ(readText(victim), victimText);
    EXPECT_FALSE(fs::is_symlink(victim));
}

} // namespace
} // namespace halcyonite
