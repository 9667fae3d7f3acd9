#pragma once
// The desktop showing blurred through a window. X draws no blur itself: a
// compositing manager does, and only for a window with an alpha channel.
// A compositor announces itself by owning the selection _NET_WM_CM_S<n> of
// its screen; KDE Plasma's KWin blurs behind a window that carries
// _KDE_NET_WM_BLUR_BEHIND_REGION (an empty region: the whole window). Other
// compositors ignore the property, and the window's own fill shows.
//
//     if (compositorRunning(*x)) {
//         // give the window an alpha channel before it is created, then:
//         requestBlurBehind(*x, window->winId());
//     }

#include <xcb/xcb.h>

namespace halcyonite::platform {

class X11Connection;

bool compositorRunning(X11Connection& x);
// False when the request could not be sent.
bool requestBlurBehind(X11Connection& x, xcb_window_t window);

} // namespace halcyonite::platform
