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
};

} // namespace halcyonite::ui
