/*
 * Works out the guide's geometry afresh on each call, keeping no state.
 */
#include "ui/main/OnboardingPlacement.h"

#include <algorithm>

namespace halcyonite::ui {

OnboardingPlacement OnboardingPlacement::place(double width, double height, std::optional<QRectF> target)
{
    OnboardingPlacement placement;
    placement.highlight = target.value_or(fallbackTarget(width)).adjusted(-10, -10, 10, 10);
    placement.cardWidth = std::clamp(width * 0.42, 300.0, 430.0);
    const QRectF& h = placement.highlight;
    // With the fallback target h.bottom() is 148; at height 700, 378 fits, so y is min(278, 570) =
    // 278.
    const double y =
        h.bottom() + 230 < height ? std::min(h.bottom() + 130, height - 130) : std::max(h.top() - 130, 130.0);
    placement.cardCenter = {width * 0.5, y};
    return placement;
}

} // namespace halcyonite::ui
