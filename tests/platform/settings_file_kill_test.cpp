// A process killed at any moment of a save leaves a settings file that loads
// with the newest value it had confirmed (or the one it was writing), and the
// temporary files its writes left are gone after the next start.

#include "platform/SettingsFile.h"
#include "support/SaveLoopRun.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace halcyonite::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::SaveLoopRun;

std::vector<fs::path> temporaryFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("settings.plist.tmp-"))
            found.push_back(entry.path());
    return found;
}

TEST(SettingsFileKill, EveryKillLeavesTheNewestConfirmedValueAndNoStaleTemporaryFile)
{
    QTemporaryDir folder;
    const fs::path directory = folder.path().toStdString();
    const fs::path file = directory / "settings.plist";
    QRandomGenerator random(20261214);
    long long known = 0;
    int kills = 0;
    int leftBehind = 0;

    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const SaveLoopRun run = SaveLoopRun::killWhileSaving(
            QStringLiteral(DEFAULTS_SAVE_LOOP), {QString::fromStdString(file.string()), QStringLiteral("100000")},
            random, 20, 300);
        ASSERT_TRUE(run.started);
        kills += run.killed ? 1 : 0;
        ASSERT_EQ(run.loaded, known) << run.errors.toStdString();
        const long long confirmed = std::max(run.lastSaved, known);

        // What the killed process left is stale once a minute has passed;
        // age it instead of waiting.
        const auto leftovers = temporaryFiles(directory);
        leftBehind += int(leftovers.size());
        for (const fs::path& leftover : leftovers)
            fs::last_write_time(leftover, fs::file_time_type::clock::now() - 2min);

        SettingsFile next(file);
        EXPECT_TRUE(next.setAsidePath().empty());
        const long long held = next.integerValue("counter").value_or(0);
        EXPECT_GE(held, confirmed);
        EXPECT_LE(held, confirmed + 1);
        EXPECT_TRUE(temporaryFiles(directory).empty());
        known = held;
    }
    EXPECT_GE(kills, 20) << "most rounds ended in a kill";
    EXPECT_GT(known, 20);
    RecordProperty("temporary files left by kills", leftBehind);
}

} // namespace
} // namespace halcyonite::platform
