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
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <cstdio>
#include <fcntl.h>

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

    // Each flip swaps ".directory" with a link to the notes in one step
    // (RENAME_EXCHANGE), so the name is always there: a file one moment, the
    // link the next. A write that replaced the link is answered with a new one.
    const fs::path directory = shared / ".directory";
    const fs::path staged = shared / "staged";
    std::atomic<bool> stop = false;
    std::atomic<int> flips = 0;
    std::thread flipper([&] {
        std::error_code error;
        while (!stop) {
            // "staged" holds the other kind: a link while ".directory" is a
            // file (or gone), a file while it is a link.
            const bool directoryIsLink = fs::is_symlink(directory, error);
            const auto stagedType = fs::symlink_status(staged, error).type();
            if (stagedType == fs::file_type::not_found || (stagedType == fs::file_type::symlink) == directoryIsLink) {
                fs::remove(staged, error);
                if (directoryIsLink)
                    std::ofstream(staged, std::ios::binary) << "[Desktop Entry]\n";
                else
                    fs::create_symlink(victim, staged, error);
            }
            if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, directory.c_str(), RENAME_EXCHANGE) == 0
                || ::rename(staged.c_str(), directory.c_str()) == 0)
                ++flips;
            // A pause of the order of one read of the file: flips much faster
            // than that would rarely differ between our check and our use.
            std::this_thread::sleep_for(std::chrono::microseconds(40));
        }
    });
    for (int i = 0; i < 100; ++i)
        store.updateAssignmentScale(shared.string(), picture, 0.5 + (i % 8) * 0.1);
    stop = true;
    flipper.join();

    EXPECT_GT(flips.load(), 10) << "the flips ran while the icon was resized";
    EXPECT_EQ(readText(victim), victimText);
    EXPECT_FALSE(fs::is_symlink(victim));
}

} // namespace
} // namespace halcyonite
