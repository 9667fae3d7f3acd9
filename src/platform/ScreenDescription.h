#pragma once
// One screen as the platform layer reports it to the engine.
//
// Frames are in the screens' global space that the cursor and the window list
// are anchored to as well (see DesktopCoordinates): origin at the primary
// display's bottom-left corner, y up. X measures everything in pixels of the
// root window, so a point here is one root pixel and the backing scale (device
// pixels per point) is 1; Qt's own device-pixel ratio only changes how the
// window's geometry is expressed to Qt, which `windowGeometry` carries.

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QScreen>

#include <cstdint>

namespace halcyonite::platform {

struct ScreenDescription {
    // Where Qt places the screen's window; null: the primary screen.
    QPointer<QScreen> screen;
    // The RandR output of the screen (its first output when a monitor spans
    // several); stable while the output stays connected.
    std::uint32_t displayID = 0;
    QRectF frame;         // the whole screen, global screen space
    QRectF visibleFrame;  // without panels and docks, same space
    double scale = 1.0;   // device pixels per point
    QRect windowGeometry; // the screen in Qt's window coordinates

    friend bool operator==(const ScreenDescription& a, const ScreenDescription& b)
    {
        return a.screen == b.screen && a.displayID == b.displayID && a.frame == b.frame
            && a.visibleFrame == b.visibleFrame && a.scale == b.scale && a.windowGeometry == b.windowGeometry;
    }
};

} // namespace halcyonite::platform
