/*
 * Checks that the data and config folders are worked out from the environment at each call, are
 * created on the way, and fall back below the home folder when a variable is unset or relative.
 * TempHome points the environment at a temporary home, and ScopedVariable then changes single
 * variables on top of it. Both work on the environment of the whole process, so they must be
 * undone in the reverse order, which the nested scopes ensure.
 */
#include "platform/Paths.h"

#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // A null value unsets the variable for the scope, which is not the same as setting it to an
    // empty string.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied into a string before the change, because the pointer from getenv
        // may no longer hold it after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being left behind as an empty one.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, FollowTheXdgVariablesAndMakeTheFolders)
{
    test::TempHome home;
    const fs::path support = Paths::applicationSupport();
    const fs::path config = Paths::configDirectory();
    EXPECT_EQ(support, fs::path(home.dataHome().toStdString()) / "Halcyonite");
    EXPECT_EQ(config, fs::path(home.configHome().toStdString()) / "Halcyonite");
    EXPECT_TRUE(fs::is_directory(support));
    EXPECT_TRUE(fs::is_directory(config));
}

TEST(Paths, ReadTheEnvironmentOnEveryCall)
{
    test::TempHome first;
    const fs::path before = Paths::applicationSupport();
    test::TempHome second;
    // The second home is now the active one, so a path cached by the first call would come back
    // here unchanged.
    const fs::path after = Paths::applicationSupport();
    EXPECT_NE(before, after);
    EXPECT_EQ(after, fs::path(second.dataHome().toStdString()) / "Halcyonite");
}

TEST(Paths, FallBackBelowHomeWhenTheVariablesAreUnsetOrRelative)
{
    test::TempHome home;
    const fs::path root = home.path().toStdString();
    {
        ScopedVariable data("XDG_DATA_HOME", nullptr);
        ScopedVariable config("XDG_CONFIG_HOME", "relative/config"); // ignored by the XDG rules
        EXPECT_EQ(Paths::applicationSupport(), root / ".local/share/Halcyonite");
        EXPECT_EQ(Paths::configDirectory(), root / ".config/Halcyonite");
        EXPECT_TRUE(fs::is_directory(root / ".local/share/Halcyonite"));
        // Had the relative value been used, the folder would have been made below the current
        // directory.
        EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
    }
}

TEST(Paths, EnsureDirectoryMakesParentsAndReportsFailure)
{
    test::TempHome home;
    const fs::path deep = fs::path(home.path().toStdString()) / "a/b/c";
    EXPECT_TRUE(Paths::ensureDirectory(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(Paths::ensureDirectory(deep)); // already there

    const fs::path file = fs::path(home.path().toStdString()) / "plain";
    // The temporary stream closes at the end of this statement, so the file exists before the next
    // line uses it as a parent.
    std::ofstream(file) << "x";
    EXPECT_FALSE(Paths::ensureDirectory(file / "below"));
}

} // namespace
} // namespace halcyonite::platform
