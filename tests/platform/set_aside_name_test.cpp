// Names for an unreadable file's kept copy: the time in UTC, a number when the
// name is taken by anything (a dangling link too), the suffix after it.

#include "platform/SetAsideName.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace halcyonite::platform {
namespace {

namespace fs = std::filesystem;

TEST(SetAsideName, TimeInUtcThenANumberOnceTheNameIsTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    const fs::path file = folder / "scenes.binplist";
    constexpr double at = 1'700'000'000.9; // 2023-11-14 22:13:20 UTC

    EXPECT_EQ(setAsideName(file, at), folder / "scenes.binplist.unreadable-20231114-221320");
    EXPECT_EQ(setAsideName(file, at, ".json"), folder / "scenes.binplist.unreadable-20231114-221320.json");

    std::ofstream(folder / "scenes.binplist.unreadable-20231114-221320") << "kept before";
    fs::create_symlink(folder / "gone", folder / "scenes.binplist.unreadable-20231114-221320-2");
    EXPECT_EQ(setAsideName(file, at), folder / "scenes.binplist.unreadable-20231114-221320-3");

    std::ofstream(folder / "scenes.binplist.unreadable-20231114-221320.json") << "{}";
    EXPECT_EQ(setAsideName(file, at, ".json"), folder / "scenes.binplist.unreadable-20231114-221320-2.json");
}

TEST(SetAsideName, ATimeThatIsNoNumberCountsAsTheEpoch)
{
    const fs::path file = "/nonexistent-folder/settings";
    for (const double at : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(setAsideName(file, at), fs::path("/nonexistent-folder/settings.unreadable-19700101-000000"));
}

} // namespace
} // namespace halcyonite::platform
