// A start that found the graphics driver's cache disk full says so in the
// settings notice. Its own binary: the start's finding is the
// process's for the whole run.

#include "platform/DriverShaderCache.h"
#include "platform/SettingsFile.h"
#include "ui/main/SettingsFileNotice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace halcyonite {
namespace {

TEST(FullDiskNotice, TheNoticeSaysTheDiskIsFull)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::SettingsFile defaults(std::filesystem::path(folder.path().toStdString()) / "settings.plist");
    {
        const ui::SettingsFileNotice before(defaults);
        EXPECT_FALSE(before.shown()) << "nothing to say before a full disk is found";
    }

    platform::DriverShaderCache::Environment environment;
    environment.variable = [](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "XDG_CACHE_HOME")
            return "/full/.cache";
        return std::nullopt;
    };
    platform::DriverShaderCache::keepOffAFullDisk(
        environment, [](const std::filesystem::path&) { return std::optional<std::uint64_t>(100 * 1024); });
    EXPECT_STREQ(std::getenv("MESA_SHADER_CACHE_DISABLE"), "true");

    ui::SettingsFileNotice notice(defaults);
    ASSERT_TRUE(notice.shown());
    EXPECT_TRUE(notice.text().contains("disk is full")) << notice.text().toStdString();
    EXPECT_TRUE(notice.text().contains("/full/.cache/mesa_shader_cache")) << notice.text().toStdString();
    notice.dismiss();
    EXPECT_FALSE(notice.shown());
}

} // namespace
} // namespace halcyonite
