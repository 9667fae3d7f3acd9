// Editing the Icon line of a folder's ".directory" file: only that line
// changes, every other byte stays, and a group we added goes again with it.

#include "platform/DirectoryFileIcon.h"

#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

// Passed to removeIcon to decide which icon values it may take out; anything outside this folder
// counts as the user's own.
bool ours(const std::string& value)
{
    return value.starts_with("/data/Applied/");
}

TEST(DirectoryFileIcon, SetThenRemoveGivesEveryFileBack)
{
    // These cover a missing final line break, CRLF and a lone CR, text before or without a group,
    // and a localised Icon[de] key, which must not be taken for Icon.
    const char* inputs[] = {
        "",
        "[Dolphin]\nViewMode=1\n",
        "[Dolphin]\nViewMode=1",
        "# kept\n[Desktop Entry]\nName[de]=Bilder\nName=Pictures\n\n[Dolphin]\nPreviewsShown=true\n",
        "[Desktop Entry]",
        "[Desktop Entry]\r\nName=x\r\n",
        "[Desktop Entry]\r",
        "stray=1\n[Dolphin]\nA=b\n",
        "no group and no break",
        "[Desktop Entry]\nIcon[de]=ordner\n",
    };
    for (const char* input : inputs) {
        const std::string set = DirectoryFileIcon::setIcon(input, "/data/Applied/a b.png");
        EXPECT_EQ(DirectoryFileIcon::icon(set), "/data/Applied/a b.png") << input;
        // The comparison is byte for byte: "[Dolphin]\nViewMode=1" must come back without gaining
        // a line break at its end.
        EXPECT_EQ(DirectoryFileIcon::removeIcon(set, ours), input);
    }
}

TEST(DirectoryFileIcon, ReplacesOnlyTheIconLineOfTheGroup)
{
    // The Icon key under [Other] must be left alone, and the spaces around "=" in the matching
    // line are not kept when it is rewritten.
    const std::string before = "[Other]\nIcon=elsewhere\n[Desktop Entry]\nIcon = /data/Applied/old.png\nName=N\n";
    const std::string after = DirectoryFileIcon::setIcon(before, "/data/Applied/new.png");
    EXPECT_EQ(after, "[Other]\nIcon=elsewhere\n[Desktop Entry]\nIcon=/data/Applied/new.png\nName=N\n");
    EXPECT_EQ(DirectoryFileIcon::removeIcon(after, ours), "[Other]\nIcon=elsewhere\n[Desktop Entry]\nName=N\n");
}

TEST(DirectoryFileIcon, RemovingAnIconThatEndsTheFileKeepsTheLinesBeforeIt)
{
    // The blank line before the icon was there already, so removal must not trim it along with the
    // icon's line.
    const std::string set = "[Desktop Entry]\nName=x\n\nIcon=/data/Applied/a.png";
    EXPECT_EQ(DirectoryFileIcon::removeIcon(set, ours), "[Desktop Entry]\nName=x\n\n");
}

TEST(DirectoryFileIcon, AnIconSetElsewhereStays)
{
    const std::string users = "[Desktop Entry]\nIcon=folder-music\n";
    EXPECT_EQ(DirectoryFileIcon::removeIcon(users, ours), users);
    EXPECT_EQ(DirectoryFileIcon::icon(users), "folder-music");
    EXPECT_FALSE(DirectoryFileIcon::icon("[Dolphin]\nIcon=x\n"));
    // Backslashes are escaped in the file: it holds two before "dir", and the value read back has
    // one.
    EXPECT_EQ(DirectoryFileIcon::icon("[Desktop Entry]\nIcon=C:\\\\dir\n"), "C:\\dir");
}

TEST(DirectoryFileIcon, OnlyBlankTextCountsAsEmpty)
{
    EXPECT_TRUE(DirectoryFileIcon::isEmpty(""));
    EXPECT_TRUE(DirectoryFileIcon::isEmpty("\n \n"));
    EXPECT_FALSE(DirectoryFileIcon::isEmpty("# note\n"));
}

} // namespace
} // namespace halcyonite::platform
