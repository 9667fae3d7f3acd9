#pragma once
// What makes a window part of the desktop background on X: the window type
// "desktop", kept below other windows, on every workspace, out of the taskbar
// and the pager, never focused, and with an empty input shape, so every click
// goes to whatever lies under it.
//
// Qt's window flags cover frameless, below, no focus and the input shape (Qt
// sets an empty input region through XFixes for WindowTransparentForInput);
// the type, sticky and the two skip states are written here as EWMH
// properties on Qt's own X connection. A window manager reads them when the
// window is mapped, and removes the states and the workspace when it is
// withdrawn (hidden), so they are written before every show: apply() once
// for a new window, beforeShow() each time it is shown again. Main thread
// only; without X (another Qt platform) only the flags apply.

#include <QWindow>

namespace halcyonite::platform {

struct DesktopWindowHints {
    static Qt::WindowFlags windowFlags();
    // Sets the flags, creates the native window and writes the properties.
    static void apply(QWindow& window);
    // Writes the properties again (the window must exist and be hidden).
    static void beforeShow(QWindow& window);
};

} // namespace halcyonite::platform
