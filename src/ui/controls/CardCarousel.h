#pragma once
// The arithmetic of the theme card strip: which edge fades and arrows show
// and where an arrow press scrolls. Each press moves two cards (2 × (272 +
// 14) = 572) and never past either end.

namespace halcyonite::ui {

struct CardCarousel {
    static constexpr double step = 572;

    double offset = 0;
    double contentWidth = 0;
    double viewportWidth = 0;

    bool canScrollLeft() const { return offset > 1; }
    bool canScrollRight() const { return contentWidth - offset - viewportWidth > 1; }
    double offsetAfterScrollLeft() const;
    double offsetAfterScrollRight() const;
    // The offset that shows the content's [start, end] with `margin` beside
    // it, moving the least it can and never past either end: the keyboard's
    // card and the chosen theme's come into view.
    double offsetToShow(double start, double end, double margin) const;
};

} // namespace halcyonite::ui
