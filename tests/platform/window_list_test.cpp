// The window list and the pointer against a real X server, on every X screen
// the server has (the test command starts one with two screens of different
// sizes). The test plays the window manager through X11TestDesktop.
#include "platform/CursorSource.h"
#include "platform/DesktopCoordinates.h"
#include "platform/WindowList.h"
#include "platform/X11Connection.h"
#include "platform/X11TestDesktop.h"

#include <gtest/gtest.h>

using namespace halcyonite::platform;
using halcyonite::testing::X11ScreenTest;
using halcyonite::testing::X11TestDesktop;

namespace {

// The two owners differ so that a window credited to the wrong process shows up as a mismatch.
constexpr std::uint32_t activePID = 4242;
constexpr std::uint32_t otherPID = 4343;

class X11Screens : public X11ScreenTest {
protected:
    void SetUp() override
    {
        X11ScreenTest::SetUp();
        // A skip raised in the base SetUp ends that function, not this one, so it has to be
        // checked here before engine_ is used.
        if (IsSkipped())
            return;
        screen_ = engine_->coordinates().primaryInRoot;
        ASSERT_FALSE(screen_.isEmpty());
    }

    // A missing list is recorded as a failure, but the test goes on with an empty snapshot.
    // Callers that index into the windows therefore assert the size first.
    WindowListSnapshot read()
    {
        const auto snapshot = WindowList(engine_).copyOnScreenWindows();
        EXPECT_TRUE(snapshot.has_value());
        return snapshot.value_or(WindowListSnapshot{});
    }

    QRectF screen_;
};

} // namespace

TEST_P(X11Screens, ListsOnScreenWindowsFrontToBackWithTheirOwners)
{
    X11TestDesktop& d = *desktop_;
    const xcb_window_t back = d.createWindow({10, 20, 300, 200}, otherPID);
    const xcb_window_t front = d.createWindow({50, 60, 400, 250}, activePID);
    const xcb_window_t unmapped = d.createWindow({0, 0, 100, 100}, otherPID, false);
    // The list is published bottom to top, as a window manager keeps its stacking list, while the
    // snapshot runs front to back: front comes last here and first there. The unmapped window is
    // published too, so its absence from the snapshot comes from filtering. The second argument is
    // the active window.
    d.publish({back, unmapped, front}, front);

    const WindowListSnapshot snapshot = read();
    ASSERT_EQ(snapshot.windows.size(), 2u);
    EXPECT_EQ(snapshot.windows[0].windowID, front);
    EXPECT_EQ(snapshot.windows[0].ownerPID, std::int32_t(activePID));
    EXPECT_EQ(snapshot.windows[0].bounds, QRectF(50, 60, 400, 250));
    EXPECT_EQ(snapshot.windows[1].windowID, back);
    EXPECT_EQ(snapshot.frontmost.pid, std::int32_t(activePID));
    EXPECT_FALSE(snapshot.frontmost.isDesktop);
    EXPECT_EQ(snapshot.primaryHeight, screen_.height());
}

TEST_P(X11Screens, FrameExtentsHiddenAndKeptAboveWindows)
{
    X11TestDesktop& d = *desktop_;
    // The client area sits inside a frame 4 points wide with a 24-point
    // title bar: the window's bounds are the frame's.
    const QRect frame = screen_.toRect();
    const xcb_window_t framed = d.createWindow(frame.adjusted(4, 24, -4, -4), activePID);
    // The extents are ordered left, right, top, bottom. Adding them back to the client area, which
    // was inset by 4, 24, 4 and 4, gives exactly the frame rectangle expected below.
    d.set32(framed, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {4, 4, 24, 4});
    const xcb_window_t minimised = d.createWindow(frame, activePID);
    d.set32(minimised, "_NET_WM_STATE", XCB_ATOM_ATOM, {d.connection().atom("_NET_WM_STATE_HIDDEN")});
    const xcb_window_t above = d.createWindow(frame, activePID);
    d.set32(above, "_NET_WM_STATE", XCB_ATOM_ATOM, {d.connection().atom("_NET_WM_STATE_ABOVE")});
    const xcb_window_t translucent = d.createWindow(frame, activePID);
    // Opacity is a 32-bit fraction of 0xFFFFFFFF, so 0x80000000 is a hair over one half, well
    // inside the tolerance used below.
    d.set32(translucent, "_NET_WM_WINDOW_OPACITY", XCB_ATOM_CARDINAL, {0x80000000u});
    const xcb_window_t desktopWindow = d.createWindow(frame, otherPID);
    d.set32(desktopWindow, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {d.connection().atom("_NET_WM_WINDOW_TYPE_DESKTOP")});
    // With the order reversed and two of the five windows dropped, what remains is translucent,
    // above, framed.
    d.publish({desktopWindow, framed, minimised, above, translucent}, framed);

    const WindowListSnapshot snapshot = read();
    ASSERT_EQ(snapshot.windows.size(), 3u); // neither the minimised window nor the desktop
    EXPECT_EQ(snapshot.windows[0].windowID, translucent);
    ASSERT_TRUE(snapshot.windows[0].alpha.has_value());
    EXPECT_NEAR(*snapshot.windows[0].alpha, 0.5, 1e-6);
    EXPECT_EQ(snapshot.windows[1].windowID, above);
    EXPECT_EQ(snapshot.windows[1].layer, WindowLayer::above);
    EXPECT_EQ(snapshot.windows[2].windowID, framed);
    EXPECT_EQ(snapshot.windows[2].bounds, QRectF(frame));
    EXPECT_EQ(snapshot.windows[2].layer, WindowLayer::normal);
    // A window without the opacity property has no alpha at all, which is different from an alpha
    // of 1.
    EXPECT_FALSE(snapshot.windows[2].alpha.has_value());
}

TEST_P(X11Screens, ActiveDesktopWindowMakesTheDesktopFrontmost)
{
    X11TestDesktop& d = *desktop_;
    const xcb_window_t desktopWindow = d.createWindow(screen_.toRect(), otherPID);
    d.set32(desktopWindow, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {d.connection().atom("_NET_WM_WINDOW_TYPE_DESKTOP")});
    d.publish({desktopWindow}, desktopWindow);
    EXPECT_TRUE(read().frontmost.isDesktop);

    // With no active window, the frontmost entry has no pid, even though the desktop window is
    // still listed.
    d.publish({desktopWindow}, XCB_WINDOW_NONE);
    EXPECT_FALSE(read().frontmost.pid.has_value());
}

TEST_P(X11Screens, NoWindowManagerListMeansNoList)
{
    X11TestDesktop& d = *desktop_;
    // A deleted property is not the same as an empty list: the result must be no value, not a
    // snapshot with zero windows.
    xcb_delete_property(d.connection().raw(), d.connection().root(), d.connection().atom("_NET_CLIENT_LIST_STACKING"));
    d.sync();
    EXPECT_FALSE(WindowList(engine_).copyOnScreenWindows().has_value());
}

TEST_P(X11Screens, PointerIsReportedFromThePrimaryTopLeft)
{
    X11TestDesktop& d = *desktop_;
    // The target is in root coordinates, offset from the primary's corner, so the expected answer
    // is (123, 45) wherever the primary lies in the root.
    const QPoint target = screen_.toRect().topLeft() + QPoint(123, 45);
    // With no source window and the root as destination, the warp is an absolute move in root
    // coordinates.
    xcb_warp_pointer(d.connection().raw(), XCB_WINDOW_NONE, d.connection().root(), 0, 0, 0, 0, std::int16_t(target.x()),
                     std::int16_t(target.y()));
    d.sync();
    const auto position = CursorSource(engine_).position();
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(*position, QPointF(123, 45));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, X11Screens, testing::Values(0, 1));

TEST(X11Connection, NoServerMeansNoConnection)
{
    // A display number that no server is expected to answer on. The null results below show that
    // both readers accept a null engine and report nothing.
    EXPECT_EQ(X11Connection::open(":9999"), nullptr);
    EXPECT_FALSE(CursorSource(nullptr).position().has_value());
    EXPECT_FALSE(WindowList(nullptr).copyOnScreenWindows().has_value());
}
