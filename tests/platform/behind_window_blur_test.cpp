// Finding a compositor by its screen's selection, and asking it to blur
// behind a window, on the test X server.

#include "platform/BehindWindowBlur.h"
#include "platform/X11Connection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace halcyonite::platform;

xcb_window_t makeWindow(X11Connection& x)
{
    const xcb_window_t window = xcb_generate_id(x.raw());
    xcb_create_window(x.raw(), XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(x.raw());
    return window;
}

TEST(BehindWindowBlur, CompositorIsTheOwnerOfTheScreensSelection)
{
    const std::shared_ptr<X11Connection> x = X11Connection::open();
    if (!x)
        GTEST_SKIP() << "needs the test X server";
    // A bare Xvfb has no compositing manager.
    EXPECT_FALSE(compositorRunning(*x));
    const xcb_window_t manager = makeWindow(*x);
    const xcb_atom_t selection = x->atom("_NET_WM_CM_S" + std::to_string(x->screenNumber()));
    xcb_set_selection_owner(x->raw(), manager, selection, XCB_CURRENT_TIME);
    xcb_flush(x->raw());
    EXPECT_TRUE(compositorRunning(*x));
    // Gone with its window, as when the compositor quits.
    xcb_destroy_window(x->raw(), manager);
    xcb_flush(x->raw());
    EXPECT_FALSE(compositorRunning(*x));
}

TEST(BehindWindowBlur, RequestMarksTheWholeWindow)
{
    const std::shared_ptr<X11Connection> x = X11Connection::open();
    if (!x)
        GTEST_SKIP() << "needs the test X server";
    const xcb_window_t window = makeWindow(*x);
    ASSERT_TRUE(requestBlurBehind(*x, window));
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x->raw(), 0, window, x->atom("_KDE_NET_WM_BLUR_BEHIND_REGION"), XCB_ATOM_ANY, 0, 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(x->raw(), cookie, nullptr), &std::free);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type, XCB_ATOM_CARDINAL);
    EXPECT_EQ(reply->format, 32);
    EXPECT_EQ(xcb_get_property_value_length(reply.get()), 0); // no rectangles: all of it
    EXPECT_FALSE(requestBlurBehind(*x, XCB_WINDOW_NONE));
    xcb_destroy_window(x->raw(), window);
    xcb_flush(x->raw());
}

} // namespace
