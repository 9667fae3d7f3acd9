/*
 * Asks the X server whether a compositing manager runs on the connection's screen, and marks a
 * window for blurring.
 */
#include "platform/BehindWindowBlur.h"

#include "platform/X11Connection.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace halcyonite::platform {

bool compositorRunning(X11Connection& x)
{
    // The selection is per screen: screen 0 gives _NET_WM_CM_S0.
    const xcb_atom_t selection = x.atom("_NET_WM_CM_S" + std::to_string(x.screenNumber()));
    if (selection == XCB_ATOM_NONE)
        return false;
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(x.raw(), selection);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(x.raw(), cookie, nullptr), &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

bool requestBlurBehind(X11Connection& x, xcb_window_t window)
{
    const xcb_atom_t region = x.atom("_KDE_NET_WM_BLUR_BEHIND_REGION");
    if (region == XCB_ATOM_NONE || window == XCB_WINDOW_NONE)
        return false;
    // Zero elements of format 32 make the empty region. The checked form lets xcb_request_check
    // wait for the server's verdict, so a window that is already gone gives false here instead of
    // an error among the events.
    const xcb_void_cookie_t cookie =
        xcb_change_property_checked(x.raw(), XCB_PROP_MODE_REPLACE, window, region, XCB_ATOM_CARDINAL, 32, 0, nullptr);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(x.raw(), cookie), &std::free);
    return !error;
}

} // namespace halcyonite::platform
