#pragma once
// The on-screen windows of the desktop, front to back, as the window manager
// publishes them (EWMH): _NET_CLIENT_LIST_STACKING for the order, each
// client's geometry in root coordinates grown by its _NET_FRAME_EXTENTS,
// _NET_WM_PID for the owner, and _NET_ACTIVE_WINDOW for the frontmost
// application.
//
// Bounds are in the window-list space: points, origin at the top-left corner
// of the primary display, y down. The primary display's height travels with
// the list, so a reader can carry bounds into the screens' space (y up) with
// DesktopCoordinates::windowListToScreen.

#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace halcyonite::platform {

class X11Connection;

// Stacking layers. Only ordinary application windows sit on layer 0; the
// desktop itself is never listed.
struct WindowLayer {
    static constexpr int normal = 0;
    static constexpr int above = 3;   // kept above others (_NET_WM_STATE_ABOVE)
    static constexpr int panel = 20;  // docks and panels
    static constexpr int popup = 101; // menus, tooltips, notifications
};

struct WindowListEntry {
    std::uint32_t windowID = 0;
    std::optional<std::int32_t> ownerPID; // none when the client does not say
    QRectF bounds;                        // frame included
    int layer = WindowLayer::normal;
    std::optional<double> alpha; // 0 … 1, when the client sets an opacity
};

struct FrontmostApplication {
    std::optional<std::int32_t> pid; // none: no active window, or it names no process
    bool isDesktop = false;          // the desktop itself is active (a click on it)
};

struct WindowListSnapshot {
    std::vector<WindowListEntry> windows; // front to back
    FrontmostApplication frontmost;
    double primaryHeight = 0.0;
};

class WindowList {
public:
    explicit WindowList(std::shared_ptr<X11Connection> connection);

    // None when there is no X server or no window manager publishes the list.
    std::optional<WindowListSnapshot> copyOnScreenWindows() const;

private:
    std::shared_ptr<X11Connection> connection_;
};

} // namespace halcyonite::platform
