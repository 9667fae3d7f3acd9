/*
 * Converts between pad points and the values the pads edit, in both directions, without keeping
 * state. The sun and helix functions treat a side below 1 as 1 and clamp to the pad; the gizmo
 * functions use the size as given, since they do not divide by it.
 */
#include "ui/gizmos/PickerGeometry.h"

#include <algorithm>
#include <cmath>

namespace halcyonite::ui {

namespace {

double atLeastOne(double size)
{
    return std::max(1.0, size);
}
double unit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Within this distance of the centre a pointer has no direction to speak of.
constexpr double kGizmoDeadZone = 2.0;

} // namespace

QPointF sunMarkerPoint(double positionX, double positionY, double width, double height)
{
    return {atLeastOne(width) * unit(positionX), atLeastOne(height) * unit(positionY)};
}

QPointF sunPositionAt(double x, double y, double width, double height)
{
    // The trip through float rounds the fraction to 32-bit precision before it is widened again.
    return {double(float(unit(x / atLeastOne(width)))), double(float(unit(y / atLeastOne(height))))};
}

QPointF helixMarkerPoint(float positionX, float positionY, float minPosition, float maxPosition, double width,
                         double height)
{
    const float span = maxPosition - minPosition;
    const float fx = (std::clamp(positionX, minPosition, maxPosition) - minPosition) / span;
    const float fy = (std::clamp(positionY, minPosition, maxPosition) - minPosition) / span;
    return {double(fx) * atLeastOne(width), double(fy) * atLeastOne(height)};
}

// Inverse of helixMarkerPoint() inside the pad: with a range of -1.2 to 1.2 and width 200, x = 150
// gives u = 0.75 and a position of about 0.6.
QPointF helixPositionAt(double x, double y, float minPosition, float maxPosition, double width, double height)
{
    const float span = maxPosition - minPosition;
    const float u = float(unit(x / atLeastOne(width)));
    const float v = float(unit(y / atLeastOne(height)));
    return {double(minPosition + span * u), double(minPosition + span * v)};
}

std::optional<float> gizmoAngleAt(double x, double y, double width, double height)
{
    const double dx = x - width / 2;
    const double dy = y - height / 2;
    if (std::hypot(dx, dy) <= kGizmoDeadZone)
        return std::nullopt;
    // With y growing downwards, a pointer straight below the centre gives a quarter turn, about
    // 1.571 radians.
    return float(std::atan2(dy, dx));
}

QPointF gizmoHandlePoint(double rotation, double width, double height)
{
    // The shorter side sets the radius, so the handle stays inside an oblong pad: 100 by 200 gives
    // 34.
    const double r = 0.34 * std::min(width, height);
    return {width / 2 + r * std::cos(rotation), height / 2 + r * std::sin(rotation)};
}

} // namespace halcyonite::ui
