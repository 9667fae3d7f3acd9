// The screens as the engine gets them from Qt and RandR on the test X server
// (two X screens, 1280 x 720 and 1024 x 768): one description per Qt screen,
// identified by its RandR output, framed in the space the cursor and the
// window list share.
#include "platform/X11QtPlatform.h"

#include "platform/SystemScreenList.h"
#include "platform/X11Connection.h"

#include <gtest/gtest.h>

#include <xcb/randr.h>

#include <set>

using namespace halcyonite;
using platform::SystemScreenList;

namespace {

// The first output of the first monitor of every X screen, asked directly.
std::vector<std::uint32_t> firstOutputs()
{
    std::vector<std::uint32_t> outputs;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        auto* reply = xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, it.data->root, 1), nullptr);
        if (reply) {
            auto monitor = xcb_randr_get_monitors_monitors_iterator(reply);
            if (monitor.rem && xcb_randr_monitor_info_outputs_length(monitor.data) > 0)
                outputs.push_back(xcb_randr_monitor_info_outputs(monitor.data)[0]);
        }
        std::free(reply);
    }
    xcb_disconnect(c);
    return outputs;
}

} // namespace

TEST(SystemScreenList, DescribesEveryScreenByItsOutputInTheSharedSpace)
{
    if (!halcyonite::testing::onX11())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    SystemScreenList list(platform::X11Connection::open());
    const auto screens = list.screens();
    const auto qtScreens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), std::size_t(qtScreens.size()));

    const auto outputs = firstOutputs();
    std::set<std::uint32_t> ids;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto& screen = screens[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(screen.screen, qtScreens[qsizetype(i)]);
        EXPECT_EQ(screen.windowGeometry, qtScreens[qsizetype(i)]->geometry());
        EXPECT_EQ(screen.scale, 1.0);
        ids.insert(screen.displayID);
        if (i < outputs.size())
            EXPECT_EQ(screen.displayID, outputs[i]) << "the RandR output";
    }
    EXPECT_EQ(ids.size(), screens.size()) << "distinct, though Qt names both screens alike";

    // The primary sits at the origin; a taller screen reaches below it (y up).
    EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1280, 720));
    EXPECT_EQ(screens[0].visibleFrame, screens[0].frame);
    if (screens.size() > 1)
        EXPECT_EQ(screens[1].frame, QRectF(0, -48, 1024, 768));
}

TEST(SystemScreenList, WithoutRandROrX11ScreensStillGetStableIdentifiers)
{
    SystemScreenList list(nullptr);
    const auto first = list.screens();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(list.screens(), first);
    for (const auto& screen : first) {
        EXPECT_NE(screen.displayID, 0u);
        EXPECT_LT(screen.displayID, 0xFFFFFFFEu);
    }
    EXPECT_EQ(first.front().frame.topLeft(), QPointF(0, 0));
}

TEST(SystemScreenList, MatchesMonitorsByNameAndCorner)
{
    const std::vector<SystemScreenList::Monitor> monitors = {
        {{0, 0, 1920, 1080}, "DP-1", {101}},
        {{1920, 0, 1280, 1024}, "HDMI-1", {102}},
        {{1920, 0, 1280, 1024}, "HDMI-1-mirror", {103}},
    };
    EXPECT_EQ(SystemScreenList::matchMonitor(monitors, "HDMI-1-mirror", {1920, 0}), 2u);
    EXPECT_EQ(SystemScreenList::matchMonitor(monitors, "renamed", {1920, 0}), 1u);
    EXPECT_EQ(SystemScreenList::matchMonitor(monitors, "DP-1", {5, 5}), std::nullopt);
}

TEST(SystemScreenList, FallbackIdentifiersAvoidTheReservedValues)
{
    std::set<std::uint32_t> seen;
    for (int x = 0; x < 2000; ++x) {
        const std::uint32_t id = SystemScreenList::fallbackDisplayID(QStringLiteral("screen"), {x, 0, 800, 600});
        EXPECT_NE(id, 0u);
        EXPECT_LT(id, 0xFFFFFFFEu);
        seen.insert(id);
    }
    EXPECT_GT(seen.size(), 1990u) << "different screens, different identifiers";
    EXPECT_EQ(SystemScreenList::fallbackDisplayID(QStringLiteral("a"), {0, 0, 1, 1}),
              SystemScreenList::fallbackDisplayID(QStringLiteral("a"), {0, 0, 1, 1}));
}

TEST(SystemScreenList, NativeRectanglesKeepTheScreensCornerAndScaleTheRest)
{
    // Qt at a device-pixel ratio of 2: a screen at (1920, 0), 960 x 540 logical.
    const QRect screen(1920, 0, 960, 540);
    EXPECT_EQ(SystemScreenList::nativeRect(screen, screen, 2.0), QRect(1920, 0, 1920, 1080));
    // A panel 20 logical pixels high along its top.
    EXPECT_EQ(SystemScreenList::nativeRect({1920, 20, 960, 520}, screen, 2.0), QRect(1920, 40, 1920, 1040));
}
