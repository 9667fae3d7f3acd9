#pragma once
// The arithmetic of the theme card strip: which edge fades and arrows show
// and where an arrow press scrolls. Each press moves two cards (2 × (272 +
// 14) = 572) and never past either end.

namespace halcyonite::ui {

struct CardCarousel {
    static constexpr double step = 572;
    // The fade (and the round arrow over it) at an edge with more cards
    // beyond: a card under it is half hidden, so a card brought into view
    // stands at least this far inside such an edge.
    static constexpr double fadeWidth = 56;

    double offset = 0;
    double contentWidth = 0;
    double viewportWidth = 0;

    bool canScrollLeft() const { return offset > 1; }
    bool canScrollRight() const { return contentWidth - offset - viewportWidth > 1; }
    double offsetAfterScrollLeft() const;
    double offsetAfterScrollRight() const;
    // The offset that shows the content's [start, end] with `margin` beside
    // it and clear of the edge fades, moving the least it can and never past
    // either end: the keyboard's card and the chosen theme's come into view.
    double offsetToShow(double start, double end, double margin) const;
};

} // namespace halcyonite::ui
