// Finding a chosen folder again: by path while it is the same directory,
// by device and inode when it was renamed in place, not at all when the
// path now names another folder.

#include "platform/FolderBookmark.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

namespace fs = std::filesystem;

TEST(FolderBookmark, FollowsARenameInPlaceButNotAReplacement)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    fs::create_directory(root / "Music");
    auto bookmark = FolderBookmark::make(root / "Music");
    ASSERT_TRUE(bookmark);

    auto same = FolderBookmark::resolve(*bookmark);
    ASSERT_TRUE(same) << same.error();
    EXPECT_EQ(same->path, root / "Music");
    EXPECT_FALSE(same->stale);

    fs::rename(root / "Music", root / "Songs");
    auto renamed = FolderBookmark::resolve(*bookmark);
    ASSERT_TRUE(renamed) << renamed.error();
    EXPECT_EQ(renamed->path, root / "Songs");
    EXPECT_TRUE(renamed->stale);

    fs::create_directory(root / "Music");
    fs::remove(root / "Songs");
    EXPECT_FALSE(FolderBookmark::resolve(*bookmark)) << "another folder at the old path is not the one chosen";
}

TEST(FolderBookmark, RefusesWhatIsNoFolderAndBytesThatAreNoBookmark)
{
    QTemporaryDir dir;
    EXPECT_FALSE(FolderBookmark::make(fs::path(dir.path().toStdString()) / "missing"));
    const Bytes junk{'b', 'p', 'l', 'i', 's', 't'};
    EXPECT_FALSE(FolderBookmark::resolve(junk));
    EXPECT_FALSE(FolderBookmark::resolve({}));
}

} // namespace
} // namespace halcyonite::platform
