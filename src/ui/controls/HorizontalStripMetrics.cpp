/*
 * Clamps scroll offsets and decides which wheel steps a sideways strip takes.
 */
#include "ui/controls/HorizontalStripMetrics.h"

#include <algorithm>
#include <cmath>

namespace halcyonite::ui {

double clampedScrollOffset(double x, double contentWidth, double viewportWidth)
{
    // Content narrower than the viewport gives 0; content 500 in a viewport of 300 turns x = 250
    // into 200.
    return std::min(std::max(0.0, contentWidth - viewportWidth), std::max(0.0, x));
}

bool stripTakesWheel(double overflow, double dx, double dy)
{
    return overflow > 1 && std::abs(dy) < std::abs(dx);
}

double HorizontalStripMetrics::maxOffset() const
{
    return std::max(0.0, overflow());
}

} // namespace halcyonite::ui
