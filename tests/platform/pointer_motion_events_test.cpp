// The pointer's motion as the X server itself tells it (XInput 2 raw
// motion, and motion on the root for a program's warp): the pointer moved
// through XTEST, as a pointing device moves it, and warped, on a test server
// of its own. Told once for the first motion after each arming,
// never while not armed, and armed from any thread.
#include "platform/X11QtPlatform.h"

#include "platform/PointerMotionEvents.h"
#include "platform/X11Connection.h"

#include <gtest/gtest.h>

#include <xcb/xtest.h>

#include <cstdlib>
#include <thread>

using namespace halcyonite;
using halcyonite::testing::spin;
using halcyonite::testing::waitUntil;

namespace {

// Moves the pointer to (x, y) on the root through XTEST and waits until the
// server has done it.
void movePointer(platform::X11Connection& x, int toX, int toY)
{
    xcb_test_fake_input(x.raw(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root(), static_cast<std::int16_t>(toX),
                        static_cast<std::int16_t>(toY), 0);
    std::free(xcb_get_input_focus_reply(x.raw(), xcb_get_input_focus(x.raw()), nullptr));
}

} // namespace

TEST(PointerMotionEvents, TellsTheFirstMotionAfterEachArmingOnce)
{
    auto x = platform::X11Connection::open();
    auto events = platform::PointerMotionEvents::open();
    if (!x || !events)
        GTEST_SKIP() << "needs an X server with XInput 2 (DISPLAY)";
    int told = 0;
    QObject::connect(events.get(), &platform::PointerMotionEvents::pointerMoved, [&told] { ++told; });

    movePointer(*x, 100, 100);
    spin(300);
    EXPECT_EQ(told, 0) << "told while not armed";

    events->arm();
    EXPECT_TRUE(events->isArmed());
    spin(100);
    EXPECT_EQ(told, 0) << "told without a motion";
    movePointer(*x, 140, 120);
    movePointer(*x, 180, 140);
    EXPECT_TRUE(waitUntil([&] { return told > 0; })) << "the motion was not told";
    EXPECT_FALSE(events->isArmed());
    movePointer(*x, 220, 160);
    spin(300);
    EXPECT_EQ(told, 1) << "told again without a new arming";

    // As the engine's render thread arms them.
    std::thread([&] { events->arm(); }).join();
    movePointer(*x, 260, 180);
    EXPECT_TRUE(waitUntil([&] { return told == 2; })) << "armed from another thread, the motion was not told";

    // A program's warp onto the desktop (no window under the pointer here).
    events->arm();
    xcb_warp_pointer(x->raw(), XCB_WINDOW_NONE, x->root(), 0, 0, 0, 0, 500, 400);
    std::free(xcb_get_input_focus_reply(x->raw(), xcb_get_input_focus(x->raw()), nullptr));
    EXPECT_TRUE(waitUntil([&] { return told == 3; })) << "a warp onto the desktop was not told";
}
