#pragma once
// The one place where X's coordinates become the engine's.
//
// X reports everything relative to the root window: origin at the top-left
// corner of the whole desktop, y down. The engine uses two global spaces, both
// anchored at the primary display rather than at the root:
//   - the window-list space (window bounds, the pointer): origin at the
//     primary display's top-left corner, y down;
//   - the screen space (display frames): origin at the primary display's
//     bottom-left corner, y up.
// A display to the left of or above the primary therefore has negative
// coordinates, exactly as the frame formulas expect.

#include <QPointF>
#include <QRectF>

#include <vector>

namespace halcyonite::platform {

struct DesktopCoordinates {
    // The primary display in root coordinates. Empty when nothing is known;
    // then the root origin is taken for the primary's corner.
    QRectF primaryInRoot;
    // Every display (monitor) in root coordinates, primary included.
    std::vector<QRectF> displaysInRoot;

    QPointF rootToWindowList(QPointF rootPoint) const;
    QRectF rootToWindowList(const QRectF& rootRect) const;
    QRectF rootToScreen(const QRectF& rootRect) const;

    // Window-list space to screen space; only the primary's height matters.
    static QRectF windowListToScreen(const QRectF& rect, double primaryHeight);
    static QRectF screenToWindowList(const QRectF& rect, double primaryHeight);
};

} // namespace halcyonite::platform
