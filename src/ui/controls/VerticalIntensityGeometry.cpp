/*
 * Converts a fader's value to fill height and knob position, and a pointer back to a value,
 * through the vertical scale's shared functions.
 */
#include "ui/controls/VerticalIntensityGeometry.h"

#include <algorithm>

#include "ui/controls/VerticalScaleGeometry.h"

namespace halcyonite::ui {

double VerticalIntensityGeometry::fill(double value, double lower, double upper, double height)
{
    return std::max((height - 10) * verticalScaleFraction(value, lower, upper), 8.0);
}

double VerticalIntensityGeometry::knobY(double value, double lower, double upper, double height)
{
    // At height 120 the centre runs from 115 at the lower bound to 5 at the upper.
    return (height - 5) - (height - 10) * verticalScaleFraction(value, lower, upper);
}

double VerticalIntensityGeometry::valueAt(double y, double lower, double upper, double height)
{
    // The scale beside the sliders reads a pointer the same way.
    return verticalScaleValueAt(y, lower, upper, height);
}

} // namespace halcyonite::ui
