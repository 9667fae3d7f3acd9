#include "platform/AtomicFile.h"

#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace halcyonite::platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    fs::path path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }

    static std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    static void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    static Status write(const fs::path& file, const std::string& text)
    {
        return writeFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    // Everything in the folder except the named file: leftovers.
    std::vector<std::string> othersThan(const char* name) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path().toStdString()))
            if (entry.path().filename() != name)
                names.push_back(entry.path().filename().string());
        return names;
    }

    QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, WritesANewFileReadableByOthers)
{
    ASSERT_TRUE(write(path("a.bin"), "hello").ok());
    EXPECT_EQ(contents(path("a.bin")), "hello");
    struct stat info {};
    ASSERT_EQ(::stat(path("a.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_TRUE(othersThan("a.bin").empty());
}

// A new file follows the user's umask, as any file the user's programs make.
TEST_F(AtomicFileTest, ANewFileFollowsTheUmask)
{
    struct Case {
        mode_t umask;
        mode_t mode;
    };
    for (const Case& c : {Case{077, 0600}, Case{027, 0640}, Case{002, 0664}}) {
        const mode_t before = ::umask(c.umask);
        const Status written = write(path("new.bin"), "x");
        ::umask(before);
        ASSERT_TRUE(written.ok()) << written.error();
        struct stat info {};
        ASSERT_EQ(::stat(path("new.bin").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode) << "umask " << std::oct << c.umask;
        fs::remove(path("new.bin"));
    }
}

TEST_F(AtomicFileTest, ReplacesAFileAndKeepsItsMode)
{
    put(path("a.bin"), "old contents, longer than the new");
    ::chmod(path("a.bin").c_str(), 0600);
    ASSERT_TRUE(write(path("a.bin"), "new").ok());
    EXPECT_EQ(contents(path("a.bin")), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path("a.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The disk filling up halfway through: the write fails, the old file stays
// whole and no temporary file is left. A file-size limit makes the kernel
// refuse the write the way a full disk would.
TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileIntact)
{
    put(path("a.bin"), "the old file");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    Status status = write(path("a.bin"), std::string(100000, 'x'));

    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.error().empty());
    EXPECT_EQ(contents(path("a.bin")), "the old file");
    EXPECT_TRUE(othersThan("a.bin").empty());
}

TEST_F(AtomicFileTest, AFailedRenameLeavesNoTemporaryFile)
{
    fs::create_directory(path("target"));
    put(path("target") / "inside", "x");
    Status status = write(path("target"), "data");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(othersThan("target").size(), 0u);
    EXPECT_EQ(contents(path("target") / "inside"), "x");
}

TEST_F(AtomicFileTest, MissingFolderIsAnError)
{
    Status status = write(path("missing") / "a.bin", "data");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("missing"), std::string::npos) << status.error();
}

// A link standing where the file goes (put there by someone who can write
// to the folder) is replaced by the file; what it pointed at stays as it was.
TEST_F(AtomicFileTest, ALinkAtTheNameIsReplacedNeverFollowed)
{
    put(path("victim.bin"), "the user's own file");
    fs::create_symlink(path("victim.bin"), path("link.bin"));
    ASSERT_TRUE(write(path("link.bin"), "new").ok());
    EXPECT_FALSE(fs::is_symlink(path("link.bin")));
    EXPECT_EQ(contents(path("link.bin")), "new");
    EXPECT_EQ(contents(path("victim.bin")), "the user's own file");
}

// The settings file may be a link into a dotfiles repository: followed and
// kept while the folder holding the link is the user's alone, replaced like
// any other link once others can write to that folder.
TEST_F(AtomicFileTest, FollowingALinkOnlyInAFolderPrivateToTheUser)
{
    struct Case {
        fs::perms folderMode;
        bool followed;
    };
    const fs::path elsewhere = path("dotfiles");
    fs::create_directory(elsewhere);
    for (const Case& c : {Case{fs::perms(0700), true}, Case{fs::perms(0755), true}, Case{fs::perms(0775), false},
                          Case{fs::perms(01777), false}}) {
        const fs::path config = path("config");
        fs::remove_all(config);
        fs::create_directory(config);
        put(elsewhere / "settings.plist", "old");
        fs::create_symlink(elsewhere / "settings.plist", config / "settings.plist");
        fs::permissions(config, c.folderMode);
        const std::string text = "new";
        ASSERT_TRUE(
            writeFileAtomicallyFollowingLink(config / "settings.plist",
                                             std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
                .ok());
        SCOPED_TRACE(std::to_string(static_cast<int>(c.folderMode)));
        EXPECT_EQ(fs::is_symlink(config / "settings.plist"), c.followed);
        EXPECT_EQ(contents(elsewhere / "settings.plist"), c.followed ? "new" : "old");
        EXPECT_EQ(contents(config / "settings.plist"), "new");
    }
}

TEST(AtomicFileTemporaryNames, NameTheTargetOnlyForOurPattern)
{
    EXPECT_EQ(temporaryFileTarget("settings.plist.tmp-Ab12Cd"), "settings.plist");
    EXPECT_EQ(temporaryFileTarget("a.jpg.tmp-000000"), "a.jpg");
    for (const char* name : {"settings.plist", "settings.plist.tmp-", "settings.plist.tmp-Ab12C",
                             "settings.plist.tmp-Ab12Cde", "settings.plist.tmp-Ab-2Cd", ".tmp-Ab12Cd"})
        EXPECT_FALSE(temporaryFileTarget(name)) << name;
}

// What a killed writer leaves is removed at the next start; what is young,
// not a plain file, someone else's pattern or another target stays.
TEST_F(AtomicFileTest, RemovesOnlyStaleTemporaryFilesOfItsTargets)
{
    auto age = [&](const char* name, int seconds) {
        const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(seconds);
        fs::last_write_time(path(name), when);
    };
    put(path("settings.plist"), "current");
    put(path("settings.plist.tmp-Old111"), "stale");
    age("settings.plist.tmp-Old111", 120);
    put(path("settings.plist.tmp-New222"), "being written");
    put(path("other.plist.tmp-Old333"), "not ours to judge");
    age("other.plist.tmp-Old333", 120);
    put(path("settings.plist.backup"), "a name of the user's");
    age("settings.plist.backup", 120);
    fs::create_directory(path("settings.plist.tmp-Dir444"));
    fs::create_symlink(path("settings.plist"), path("settings.plist.tmp-Lnk555"));

    const std::size_t removed = removeStaleTemporaryFiles(
        dir_.path().toStdString(), [](std::string_view target) { return target == "settings.plist"; });
    EXPECT_EQ(removed, 1u);
    EXPECT_FALSE(fs::exists(path("settings.plist.tmp-Old111")));
    for (const char* kept : {"settings.plist", "settings.plist.tmp-New222", "other.plist.tmp-Old333",
                             "settings.plist.backup", "settings.plist.tmp-Dir444"})
        EXPECT_TRUE(fs::exists(path(kept))) << kept;
    EXPECT_TRUE(fs::is_symlink(path("settings.plist.tmp-Lnk555")));
}

} // namespace
} // namespace halcyonite::platform
