#pragma once
// Whether an application window has a button in the desktop's taskbar (and
// its window switcher): the EWMH state _NET_WM_STATE_SKIP_TASKBAR.
//
// Before the window is mapped (also from its show event, which comes just
// before Qt maps it) the state is written into the window's own
// property, which the window manager reads when it maps the window (and Qt
// keeps when it adds its own states). A mapped window belongs to the window
// manager, so the change is asked of it with a client message to the root
// window. A window manager drops the states of a window it unmaps, so call
// apply() again each time before the window is shown. Main thread only;
// without X (another Qt platform) nothing happens.

class QWindow;

namespace halcyonite::platform {

struct TaskbarPresence {
    static void apply(QWindow& window, bool shown);
    // Whether the window's own property leaves it in the taskbar; true
    // without X.
    static bool isShown(QWindow& window);
};

} // namespace halcyonite::platform
