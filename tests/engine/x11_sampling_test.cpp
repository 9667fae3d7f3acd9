// Occlusion and pointer sampling on a real X server: real windows, the window
// list and the pointer read through the engine's own connection, and the
// engine's rules deciding. Runs on every X screen the server has (the test
// command starts one with two screens of different sizes).
#include "engine/InputCapture.h"
#include "engine/WindowGeometryTracker.h"
#include "platform/WindowList.h"
#include "platform/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <unistd.h>

using halcyonite::DisplayContext;
using halcyonite::InputCapture;
using halcyonite::WindowGeometryTracker;
using halcyonite::platform::WindowList;
using halcyonite::testing::X11ScreenTest;
using halcyonite::testing::X11TestDesktop;

namespace {

constexpr std::uint32_t activePID = 4242;
constexpr std::uint32_t otherPID = 4343;
constexpr std::int32_t ownPID = 5151;

class X11Sampling : public X11ScreenTest {
protected:
    void SetUp() override
    {
        X11ScreenTest::SetUp();
        if (IsSkipped())
            return;
        // The display as the display manager describes it: its frame in the
        // screens' space (y up from the primary's bottom-left).
        const auto space = engine_->coordinates();
        screenInRoot_ = space.primaryInRoot.toRect();
        DisplayContext context;
        context.id = 1;
        context.frameGlobal = space.rootToScreen(space.primaryInRoot);
        contexts_ = {context};
    }

    bool covered()
    {
        const WindowList list(engine_);
        const WindowGeometryTracker tracker([&] { return list.copyOnScreenWindows(); }, ownPID);
        return tracker.coveredDisplayIDs(contexts_).count(1) == 1;
    }

    QRect screenInRoot_;
    std::vector<DisplayContext> contexts_;
};

} // namespace

TEST_P(X11Sampling, OnlyAWindowOfTheActiveAppCoveringTheWholeScreenCoversIt)
{
    const QRect whole = screenInRoot_;
    struct Case {
        const char* what;
        QRect rect;
        std::uint32_t pid;
        bool covered;
    };
    // 12 points short on the right and bottom: every edge is within the
    // tolerance, yet only about 97 % of the screen is covered.
    const Case cases[] = {
        {"active app, exactly the screen", whole, activePID, true},
        {"active app, 97 % of the screen", whole.adjusted(0, 0, -12, -12), activePID, false},
        {"another app, exactly the screen", whole, otherPID, false},
        {"this application's own window", whole, std::uint32_t(ownPID), false},
    };
    for (const Case& c : cases) {
        X11TestDesktop& d = *desktop_;
        const xcb_window_t activeWindow = d.createWindow({0, 0, 40, 40}, activePID);
        const xcb_window_t candidate = d.createWindow(c.rect, c.pid);
        d.publish({activeWindow, candidate}, activeWindow);
        EXPECT_EQ(covered(), c.covered) << c.what;
        d.clear();
    }
}

TEST_P(X11Sampling, FramedMaximisedWindowCoversTheScreen)
{
    // A maximised client under a title bar: the frame, not the client area,
    // reaches the screen's edges.
    X11TestDesktop& d = *desktop_;
    const xcb_window_t window = d.createWindow(screenInRoot_.adjusted(0, 30, 0, 0), activePID);
    d.set32(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {0, 0, 30, 0});
    d.publish({window}, window);
    EXPECT_TRUE(covered());
}

TEST_P(X11Sampling, MinimisedWindowCoversNothing)
{
    X11TestDesktop& d = *desktop_;
    const xcb_window_t window = d.createWindow(screenInRoot_, activePID);
    d.set32(window, "_NET_WM_STATE", XCB_ATOM_ATOM, {d.connection().atom("_NET_WM_STATE_HIDDEN")});
    d.publish({window}, window);
    EXPECT_FALSE(covered());
}

TEST_P(X11Sampling, ThisProcessesOwnWindowsNeverCover)
{
    X11TestDesktop& d = *desktop_;
    const xcb_window_t window = d.createWindow(screenInRoot_, std::uint32_t(::getpid()));
    d.publish({window}, window);
    const auto tracker = WindowGeometryTracker::forConnection(engine_);
    EXPECT_TRUE(tracker.coveredDisplayIDs(contexts_).empty());

    d.set32(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {activePID});
    d.sync();
    EXPECT_EQ(tracker.coveredDisplayIDs(contexts_), std::set<std::uint32_t>{1});
}

TEST_P(X11Sampling, PointerMotionBecomesVelocity)
{
    X11TestDesktop& d = *desktop_;
    auto warp = [&](int x, int y) {
        xcb_warp_pointer(d.connection().raw(), XCB_WINDOW_NONE, d.connection().root(), 0, 0, 0, 0,
                         std::int16_t(screenInRoot_.x() + x), std::int16_t(screenInRoot_.y() + y));
        d.sync();
    };
    InputCapture capture = InputCapture::forConnection(engine_);
    warp(100, 100);
    EXPECT_EQ(capture.sampleCursor(0.1f).globalPosition, QVector2D(100, 100));
    warp(130, 60);
    const auto moved = capture.sampleCursor(0.1f);
    EXPECT_EQ(moved.globalPosition, QVector2D(130, 60));
    // 30 and −40 points in 0.1 s, 1 − 0.65^6 of the way from rest (0.35 each
    // 1/60 s); y grows downwards.
    EXPECT_NEAR(moved.velocity.x(), 300.0f * 0.924581f, 1e-2f);
    EXPECT_NEAR(moved.velocity.y(), -400.0f * 0.924581f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, X11Sampling, testing::Values(0, 1));
