#include "engine/overlays/GardenOverlayLayout.h"

#include <algorithm>
#include <cmath>

namespace halcyonite {

namespace {

constexpr double positionLimit = 1.2;

// A centre that keeps a view of `extent` on a display of `length`; when the
// view is larger than the display the far limit wins.
double keptCentre(double wanted, double extent, double length)
{
    return std::min(std::max(wanted, extent / 2.0), length - extent / 2.0);
}

// A frame worked out with the origin at the display's bottom left (y up),
// snapped, then turned over once into the display's top-left coordinates.
QRectF snappedFromBottom(double x, double y, double width, double height, double displayHeight, double scale)
{
    x = GardenOverlayLayout::snapped(x, scale);
    y = GardenOverlayLayout::snapped(y, scale);
    width = GardenOverlayLayout::snapped(width, scale);
    height = GardenOverlayLayout::snapped(height, scale);
    return {x, displayHeight - (y + height), width, height};
}

} // namespace

double GardenOverlayLayout::pixelScale(double backingScale)
{
    return backingScale >= 1.0 ? backingScale : 1.0;
}

double GardenOverlayLayout::tolerance(double scale)
{
    return scale <= 1.0 ? 0.5 : std::max(0.5 / scale, 0.001);
}

double GardenOverlayLayout::snapped(double value, double scale)
{
    return std::round(scale * value) / scale;
}

double GardenOverlayLayout::normalised(double position)
{
    if (position <= -positionLimit)
        return 0.0;
    return (std::min(position, positionLimit) + positionLimit) / (2.0 * positionLimit);
}

double GardenOverlayLayout::growthLift(const GardenInstance& instance)
{
    const double scale = std::clamp(double(instance.scale), 0.55, 1.8);
    const double growth = instance.leafGrowthScale;
    if (growth <= 1.0)
        return 0.0;
    return scale * (std::min(growth, 1.12) - 1.0) * plantHeight * 7.0 / 12.0;
}

QRectF GardenOverlayLayout::plantFrame(const GardenInstance& instance, const QSizeF& display, double scale)
{
    const double W = std::max(display.width(), 1.0);
    const double H = std::max(display.height(), 1.0);
    const double s = std::clamp(double(instance.scale), 0.55, 1.8);
    const double w = plantWidth * s;
    const double h = plantHeight * s;
    const double lift = growthLift(instance);
    // Larger positionY is lower on the screen: 1 - v measured from the bottom.
    const double cx = keptCentre(W * normalised(instance.positionX), w, W);
    const double cy = keptCentre(H * (1.0 - normalised(instance.positionY)), h, H);
    return snappedFromBottom(cx - w / 2.0, cy - h / 2.0 - lift / 12.0, w, h + lift, H, scale);
}

QRectF GardenOverlayLayout::canFrame(const GardenWateringCan& can, const QSizeF& display, double scale)
{
    const double W = std::max(display.width(), 1.0);
    const double H = std::max(display.height(), 1.0);
    const double side = canSide * std::clamp(double(can.scale), 0.75, 1.8);
    const double cx = keptCentre(W * normalised(can.positionX), side, W);
    const double cy = keptCentre(H * (1.0 - normalised(can.positionY)), side, H);
    return snappedFromBottom(cx - side / 2.0, cy - side / 2.0, side, side, H, scale);
}

bool GardenOverlayLayout::frameMoved(const std::optional<QRectF>& old, const QRectF& now, double scale)
{
    if (!old)
        return true;
    const double t = tolerance(scale);
    return std::abs(old->x() - now.x()) > t || std::abs(old->y() - now.y()) > t
        || std::abs(old->width() - now.width()) > t || std::abs(old->height() - now.height()) > t;
}

} // namespace halcyonite
