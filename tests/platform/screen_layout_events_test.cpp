// A display layout changed on the X server reaches the screen list at once,
// with no poll: a monitor set or removed by hand (xrandr --setmonitor), which
// sends no RandR event, only the root's configure notice. The list's own
// connection counts it as a layout change, and the list says so. Runs on an
// X server of its own (two screens, 1280 x 720 and 1024 x 768): no other test
// may meet the monitor it sets.
#include "platform/X11QtPlatform.h"

#include "platform/SystemScreenList.h"
#include "platform/X11Connection.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace halcyonite;
using platform::SystemScreenList;

namespace {

bool xrandr(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace

TEST(ScreenLayoutEvents, AMonitorSetOrRemovedByHandIsNoticedAtOnce)
{
    if (!halcyonite::testing::onX11())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    const auto connection = platform::X11Connection::open();
    ASSERT_TRUE(connection);
    SystemScreenList list(connection);
    int changes = 0;
    QObject::connect(&list, &platform::ScreenList::screensChanged, [&] { ++changes; });
    const auto before = list.screens();
    ASSERT_FALSE(before.empty());
    halcyonite::testing::waitUntil([] { return false; }, 200);
    ASSERT_EQ(changes, 0) << "nothing changed yet";

    struct Step {
        const char* what;
        QStringList arguments;
        std::size_t screens;
    };
    // A primary monitor half as high at the first screen's corner.
    const std::vector<Step> steps{
        {"set", {"--setmonitor", "*half", "640/1x360/1+0+0", "none"}, before.size() + 1},
        {"removed", {"--delmonitor", "half"}, before.size()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int seen = changes;
        const std::uint64_t layoutChanges = connection->layoutChangeCount();
        ASSERT_TRUE(xrandr(step.arguments));
        // The list's connection and Qt's each hear of it in their own time:
        // the list says so for the first, and again for Qt's new screens.
        EXPECT_TRUE(halcyonite::testing::waitUntil(
            [&] { return changes > seen && list.screens().size() == step.screens; }, 5000))
            << "not noticed: " << changes - seen << " changes, " << list.screens().size() << " screens";
        EXPECT_GT(connection->layoutChangeCount(), layoutChanges) << "not a layout change on the connection";
    }
    const auto after = list.screens();
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].displayID, before[i].displayID) << i;
        EXPECT_EQ(after[i].frame, before[i].frame) << i;
    }
}
