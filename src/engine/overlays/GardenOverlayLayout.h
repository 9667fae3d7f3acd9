#pragma once
// Where the garden's web views sit on a display, as plain arithmetic.
//
// Garden positions run from -1.2 to 1.2 on both axes, x to the right and y
// downwards on the screen; 0 is the display's centre. A plant's view is
// 76 x 92 points at scale 1 (scale limited to 0.55 ... 1.8), the can's a
// square of 98 points (scale 0.75 ... 1.8). A view never leaves the display:
// its centre is kept half a view from every edge, and a view larger than the
// display keeps its top edge on the display's top.
//
// A plant whose leaves grow beyond their natural size (growth above 1, up to
// 1.12) gets a taller view: eleven twelfths of the extra height above, one
// twelfth below.
//
// Frames are in the display's Qt Quick coordinates (points, origin top left,
// y down), each value snapped to device pixels. A view is moved only when its
// frame moved by more than half a device pixel.

#include "settings/GardenParameters.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace halcyonite {

struct GardenOverlayLayout {
    static constexpr double plantWidth = 76.0;
    static constexpr double plantHeight = 92.0;
    static constexpr double canSide = 98.0;

    // The backing scale the views are snapped to: at least 1.
    static double pixelScale(double backingScale);
    // How far a frame may move before its view is moved: half a device pixel,
    // at least 0.001 point.
    static double tolerance(double pixelScale);
    static double snapped(double value, double pixelScale);
    // A garden position as a fraction of the display, 0 ... 1.
    static double normalised(double position);
    // Extra height of a plant's view for its leaf growth (0 ... 11.592 points).
    static double growthLift(const GardenInstance& instance);

    static QRectF plantFrame(const GardenInstance& instance, const QSizeF& display, double pixelScale);
    static QRectF canFrame(const GardenWateringCan& can, const QSizeF& display, double pixelScale);
    // True when there is no old frame or one edge or size moved by more than
    // the tolerance.
    static bool frameMoved(const std::optional<QRectF>& old, const QRectF& now, double pixelScale);
};

} // namespace halcyonite
