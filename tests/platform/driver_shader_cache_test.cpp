// Where the GL driver keeps its shader cache, read from the environment as
// the driver reads it, and whether its disk has room enough for it.

#include "platform/DriverShaderCache.h"

#include <gtest/gtest.h>

#include <map>

namespace halcyonite::platform {
namespace {

using DriverShaderCache::freeSpaceMargin;

// Each row feeds decide() a made-up environment and amount of free space, so neither the machine's
// real variables nor its disks affect the result.
TEST(DriverShaderCache, SwitchesOffWhereTheCachesDiskHasLessThanTheMargin)
{
    constexpr std::uint64_t kB = 1024;
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        std::uint64_t freeBytes;
        const char* folder; // nullptr: no cache in use, nothing to decide
        bool switchOff;
    };
    // The folder comes from the first variable set among MESA_SHADER_CACHE_DIR,
    // MESA_GLSL_CACHE_DIR and XDG_CACHE_HOME, else from .cache in the account's home, with
    // mesa_shader_cache appended. The limit is strict: one byte under the margin switches the
    // cache off, the margin itself does not. The 2 MB row also requires the margin to be above
    // 2048 * 1024 bytes.
    const Case cases[] = {
        {"a 200 kB disk under the account's ~/.cache", {}, 200 * kB, "/home/ann/.cache/mesa_shader_cache", true},
        {"a 2 MB disk: the index fits, the shaders beside it do not",
         {},
         2048 * kB,
         "/home/ann/.cache/mesa_shader_cache",
         true},
        {"a byte less than the margin", {}, freeSpaceMargin - 1, "/home/ann/.cache/mesa_shader_cache", true},
        {"the margin itself", {}, freeSpaceMargin, "/home/ann/.cache/mesa_shader_cache", false},
        {"a roomy disk", {}, std::uint64_t(50) << 30, "/home/ann/.cache/mesa_shader_cache", false},
        {"HOME is not where the driver looks",
         {{"HOME", "/full"}},
         200 * kB,
         "/home/ann/.cache/mesa_shader_cache",
         true},
        {"XDG_CACHE_HOME", {{"XDG_CACHE_HOME", "/full/.cache"}}, 200 * kB, "/full/.cache/mesa_shader_cache", true},
        {"MESA_GLSL_CACHE_DIR over XDG_CACHE_HOME",
         {{"XDG_CACHE_HOME", "/x"}, {"MESA_GLSL_CACHE_DIR", "/glsl"}},
         200 * kB,
         "/glsl/mesa_shader_cache",
         true},
        {"MESA_SHADER_CACHE_DIR over the older name",
         {{"MESA_GLSL_CACHE_DIR", "/glsl"}, {"MESA_SHADER_CACHE_DIR", "/shader"}},
         200 * kB,
         "/shader/mesa_shader_cache",
         true},
        {"a cache folder set empty: the driver keeps none", {{"MESA_SHADER_CACHE_DIR", ""}}, 200 * kB, nullptr, false},
        {"XDG_CACHE_HOME set empty", {{"XDG_CACHE_HOME", ""}}, 200 * kB, nullptr, false},
        {"switched off already", {{"MESA_SHADER_CACHE_DISABLE", "true"}}, 200 * kB, nullptr, false},
        {"switched off already, as the driver reads yes",
         {{"MESA_SHADER_CACHE_DISABLE", "Y"}},
         200 * kB,
         nullptr,
         false},
        {"switched off under the older name", {{"MESA_GLSL_CACHE_DISABLE", "1"}}, 200 * kB, nullptr, false},
        {"asked on: the full disk still switches it off",
         {{"MESA_SHADER_CACHE_DISABLE", "false"}},
         200 * kB,
         "/home/ann/.cache/mesa_shader_cache",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverShaderCache::Environment environment;
        environment.accountHome = "/home/ann";
        // Unset and set to empty must stay distinct: an unset variable gives nullopt and lets the
        // next source decide, while an empty XDG_CACHE_HOME gives an empty string and means no
        // cache at all.
        environment.variable = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        std::filesystem::path asked;
        // Stands in for the disk query and notes the folder it was asked about, so the test can
        // tell that the space was measured at the cache's own place and not, say, under HOME.
        const auto decision = DriverShaderCache::decide(environment, [&](const std::filesystem::path& folder) {
            asked = folder;
            return std::optional<std::uint64_t>(c.freeBytes);
        });
        // No decision is expected here even with just 200 kB free, so the row's switchOff is not
        // looked at.
        if (!c.folder) {
            EXPECT_FALSE(decision);
            continue;
        }
        ASSERT_TRUE(decision);
        EXPECT_EQ(decision->folder, c.folder);
        EXPECT_EQ(asked, c.folder) << "the free space is read where the cache goes";
        EXPECT_EQ(decision->switchOff, c.switchOff);
    }
}

TEST(DriverShaderCache, AnUnknownFreeSpaceLeavesTheCacheOn)
{
    DriverShaderCache::Environment environment;
    environment.accountHome = "/home/ann";
    environment.variable = [](const char*) { return std::optional<std::string>(); };
    // The query answers nullopt, as when the free space cannot be read. A decision still comes
    // back, since a cache folder is in use, but it must not treat unknown as zero and switch the
    // cache off.
    const auto decision = DriverShaderCache::decide(
        environment, [](const std::filesystem::path&) { return std::optional<std::uint64_t>(); });
    ASSERT_TRUE(decision);
    EXPECT_FALSE(decision->switchOff);
}

} // namespace
} // namespace halcyonite::platform
