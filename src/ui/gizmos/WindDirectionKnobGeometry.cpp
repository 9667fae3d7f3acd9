/*
 * Converts between the knob's angle in degrees and points on a square dial whose centre is half
 * its side along both axes. Displayed angles pass through normalizedDegrees(), while angleAt()
 * brings the pointer's angle into the same range itself.
 */
#include "ui/gizmos/WindDirectionKnobGeometry.h"

#include <cmath>
#include <numbers>

namespace halcyonite::ui {

double normalizedDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    // fmod keeps the sign of its input: -725 leaves -5, which becomes 355 below.
    double n = std::fmod(degrees, 360.0);
    if (n < 0)
        n += 360.0;
    // -1e-20 + 360 rounds to 360: keep the shown range 0 <= n < 360.
    return n >= 360.0 ? 0.0 : n;
}

QString degreesText(double degrees)
{
    // std::round rounds halves away from zero.
    return QString::number(static_cast<long long>(std::round(normalizedDegrees(degrees)))) + QChar(0x00B0);
}

QPointF needleTip(double degrees, double side)
{
    const double c = side * 0.5;
    const double r = side * 0.36;
    const double theta = normalizedDegrees(degrees) * std::numbers::pi / 180.0;
    return {c + r * std::cos(theta), c + r * std::sin(theta)};
}

std::optional<double> angleAt(QPointF p, double side)
{
    const double c = side * 0.5;
    const double dx = p.x() - c;
    const double dy = p.y() - c;
    // Tested first, because a NaN offset would fail the centre test's comparisons and reach atan2.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    if (std::fabs(dx) < 0.001 && std::fabs(dy) < 0.001)
        return std::nullopt;
    // atan2 gives -180 to 180 degrees, so a pointer straight above the centre yields -90 and
    // becomes 270.
    double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (a < 0)
        a += 360.0;
    // A tiny negative angle plus 360 can round to 360 itself.
    return a >= 360.0 ? 0.0 : a;
}

bool insideDial(QPointF p, double side)
{
    const double c = side * 0.5;
    const double dx = p.x() - c;
    const double dy = p.y() - c;
    // Comparing squares avoids a root; a point exactly on the circle counts as inside.
    return dx * dx + dy * dy <= c * c;
}

QVariant WindDirectionKnobGeometry::angle(double x, double y, double side)
{
    const std::optional<double> a = angleAt({x, y}, side);
    return a ? QVariant(*a) : QVariant();
}

} // namespace halcyonite::ui
