#include "ui/controls/CardCarousel.h"

#include "ui/controls/FocusScrollFollower.h"

#include <algorithm>

namespace halcyonite::ui {

double CardCarousel::offsetAfterScrollLeft() const
{
    return std::max(offset - step, 0.0);
}

double CardCarousel::offsetAfterScrollRight() const
{
    return std::min(offset + step, std::max(contentWidth - viewportWidth, 0.0));
}

double CardCarousel::offsetToShow(double start, double end, double margin) const
{
    // Where the strip stops at an end no fade shows, and the clamp below
    // lets the card come to its plain margin there.
    const double wanted =
        offset + scrollToShow(start - offset, end - offset, viewportWidth, std::max(margin, fadeWidth));
    return std::clamp(wanted, 0.0, std::max(contentWidth - viewportWidth, 0.0));
}

} // namespace halcyonite::ui
