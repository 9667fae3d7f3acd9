/*
 * Maps values to heights and back for vertical scales, with y growing downward, so the upper bound
 * lies at 0.
 */
#include "ui/controls/VerticalScaleGeometry.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/FloatFormat.h"

namespace halcyonite::ui {

double verticalScaleFraction(double value, double lower, double upper)
{
    // Equal bounds give +-infinity off the bound (clamped like any other
    // quotient) and 0/0 on it.
    const double t = (value - lower) / (upper - lower);
    // Checked first because std::clamp would pass not-a-number through.
    if (std::isnan(t))
        return 0.0;
    return std::clamp(t, 0.0, 1.0);
}

double verticalScaleMarkerY(double value, double lower, double upper, double height)
{
    // At least 1, as in verticalScaleValueAt, where a zero height would otherwise divide by zero.
    const double h = std::max(1.0, height);
    return h - h * verticalScaleFraction(value, lower, upper);
}

double verticalScaleValueAt(double y, double lower, double upper, double height)
{
    // For height 120 and range 0 to 3, y = 30 gives 0.75 and so 2.25.
    const double s = std::clamp(1.0 - y / std::max(1.0, height), 0.0, 1.0);
    return lower + (upper - lower) * s;
}

QString VerticalScaleGeometry::formatted(const QString& format, double value)
{
    return FloatFormat::parse(format).format(value);
}

} // namespace halcyonite::ui
