/*
 * Both functions only compute a target offset and leave the strip where it is.
 */
#include "ui/main/CardCarousel.h"

#include <algorithm>

namespace halcyonite::ui {

double CardCarousel::offsetAfterScrollLeft() const
{
    return std::max(offset - step, 0.0);
}

double CardCarousel::offsetAfterScrollRight() const
{
    // The inner max gives 0 when the cards are narrower than the viewport.
    return std::min(offset + step, std::max(contentWidth - viewportWidth, 0.0));
}

} // namespace halcyonite::ui
