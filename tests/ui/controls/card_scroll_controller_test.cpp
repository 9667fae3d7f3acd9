// The carousel's scroller without a window: what it reports to its owner
// and when, when an owner's offset starts an animation, and the strip's
// arithmetic (the arrows, the fades, the card brought into view).

#include "ScrollSteps.h"

#include "ui/controls/CardCarousel.h"
#include "ui/controls/CardScrollController.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using halcyonite::ui::CardCarousel;
using halcyonite::ui::CardScrollController;

using halcyonite::testing::turn;

bool settles(const CardScrollController& view)
{
    return QTest::qWaitFor([&] { return !view.isAnimating(); }, 5000);
}

// A 400-point carousel over 1000 points of cards: 600 to scroll.
struct Carousel {
    QQuickItem cards;
    CardScrollController view;

    Carousel()
    {
        cards.setImplicitWidth(1000);
        cards.setImplicitHeight(100);
        view.setSize({400, 100});
        view.setContentItem(&cards);
        turn();
    }

    // A trackpad step of dx points to the left (negative: towards the end).
    bool wheel(double dx, double dy = 0) { return halcyonite::testing::wheelOver(view, dx, dy); }
};

TEST(CardScrollController, ReportsItsMeasurementsOnALaterTurn)
{
    QQuickItem cards;
    cards.setImplicitWidth(1000);
    cards.setImplicitHeight(100);
    CardScrollController view;
    view.setSize({400, 100});
    view.setContentItem(&cards);
    EXPECT_EQ(view.contentWidth(), 0);
    EXPECT_EQ(view.viewportWidth(), 0);
    turn();
    EXPECT_EQ(view.contentWidth(), 1000);
    EXPECT_EQ(view.viewportWidth(), 400);
    EXPECT_EQ(view.offset(), 0);
    EXPECT_FALSE(view.isAnimating()); // owner and view both start at 0
}

struct WidthChange {
    const char* name;
    bool content; // else the viewport
    double delta;
    bool reported;
};

const WidthChange kWidthChanges[] = {
    {"content_plus_half", true, 0.5, false},     {"content_plus_0_6", true, 0.6, true},
    {"content_minus_half", true, -0.5, false},   {"content_minus_0_6", true, -0.6, true},
    {"viewport_plus_half", false, 0.5, false},   {"viewport_plus_0_6", false, 0.6, true},
    {"viewport_minus_half", false, -0.5, false}, {"viewport_minus_0_6", false, -0.6, true},
};

class CardScrollWidths : public ::testing::TestWithParam<WidthChange> {};

TEST_P(CardScrollWidths, OnlyChangesOfMoreThanHalfAPointAreReported)
{
    const WidthChange& c = GetParam();
    Carousel carousel;
    QSignalSpy offsets(&carousel.view, &CardScrollController::offsetChanged);
    if (c.content)
        carousel.cards.setImplicitWidth(1000 + c.delta);
    else
        carousel.view.setWidth(400 + c.delta);
    turn();
    EXPECT_EQ(carousel.view.contentWidth(), c.content && c.reported ? 1000 + c.delta : 1000);
    EXPECT_EQ(carousel.view.viewportWidth(), !c.content && c.reported ? 400 + c.delta : 400);
    // The offset is written with every report, changed or not.
    EXPECT_EQ(offsets.count(), 1);
    EXPECT_EQ(carousel.view.offset(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, CardScrollWidths, ::testing::ValuesIn(kWidthChanges),
                         [](const ::testing::TestParamInfo<WidthChange>& param) {
                             return std::string(param.param.name);
                         });

struct Request {
    const char* name;
    double offset;
    double lands;
};

// Beyond the range the view stops at its end: an unclamped target would
// scroll the carousel into blank space.
const Request kRequests[] = {
    {"within_range", 300, 300},
    {"beyond_the_end", 5000, 600},
    {"before_the_start", -50, 0},
};

class CardScrollRequests : public ::testing::TestWithParam<Request> {};

TEST_P(CardScrollRequests, OwnerOffsetAnimatesWithinTheScrollableRange)
{
    const Request& r = GetParam();
    Carousel carousel;
    carousel.view.setOffset(r.offset);
    EXPECT_TRUE(carousel.view.isAnimating());
    EXPECT_EQ(carousel.view.animationEnd(), r.lands);
    ASSERT_TRUE(settles(carousel.view));
    EXPECT_EQ(carousel.view.position(), r.lands);
    turn();
    EXPECT_EQ(carousel.view.offset(), r.lands); // the owner learns where it is
}

INSTANTIATE_TEST_SUITE_P(Requests, CardScrollRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<Request>& param) { return std::string(param.param.name); });

TEST(CardScrollController, OwnerWriteWithinAPointOfTheViewDoesNothing)
{
    Carousel carousel;
    carousel.view.setOffset(200);
    ASSERT_TRUE(settles(carousel.view));
    turn();
    ASSERT_EQ(carousel.view.offset(), 200);

    carousel.view.setOffset(200.8);
    EXPECT_FALSE(carousel.view.isAnimating());
    EXPECT_EQ(carousel.view.position(), 200);

    // More than a point away from the view and half a point from the last
    // request: a new request.
    carousel.view.setOffset(201.5);
    EXPECT_TRUE(carousel.view.isAnimating());
    ASSERT_TRUE(settles(carousel.view));
    EXPECT_EQ(carousel.view.position(), 201.5);
}

TEST(CardScrollController, UserScrollIsReportedAndNeverAnimated)
{
    Carousel carousel;
    // The owner echoes every report back, as a two-way binding does.
    QObject::connect(&carousel.view, &CardScrollController::offsetChanged, &carousel.view,
                     [&] { carousel.view.setOffset(carousel.view.offset()); });
    EXPECT_TRUE(carousel.wheel(-120));
    EXPECT_EQ(carousel.view.position(), 120);
    turn();
    EXPECT_EQ(carousel.view.offset(), 120);
    EXPECT_FALSE(carousel.view.isAnimating());

    // A mostly vertical step is the page's.
    EXPECT_FALSE(carousel.wheel(-40, 60));
    EXPECT_EQ(carousel.view.position(), 120);
}

TEST(CardScrollController, ATargetCutShortBeforeLayoutIsAimedAgain)
{
    // The owner asks before the cards have a width: the animation first
    // aims at 0, then at the end once the cards are laid out.
    QQuickItem cards;
    CardScrollController view;
    view.setSize({400, 100});
    view.setContentItem(&cards);
    view.setOffset(500);
    EXPECT_EQ(view.animationEnd(), 0);
    cards.setImplicitWidth(1000);
    cards.setImplicitHeight(100);
    EXPECT_EQ(view.animationEnd(), 500);
    ASSERT_TRUE(settles(view));
    EXPECT_EQ(view.position(), 500);
}

// The keyboard's card comes into view by the least move, never past an end,
// and clear of the 56-point fades (and their arrows) at an edge with more
// cards beyond it.
TEST(CardCarousel, ACardIsShownByTheLeastScroll)
{
    struct Case {
        CardCarousel strip;
        double start, end, offset;
    };
    const Case cases[] = {
        {{0, 4904, 924}, 100, 372, 0},         // in view and clear of the fades: stays
        {{0, 4904, 924}, 28, 300, 0},          // the first card at the start: no fade there
        {{0, 4904, 924}, 888, 1160, 292},      // past the right edge: its end stands 56 inside it
        {{0, 4904, 924}, 600, 880, 12},        // in view but under the right fade: moves out of it
        {{1000, 4904, 924}, 602, 874, 546},    // past the left edge: its start stands 56 inside it
        {{1000, 4904, 924}, 1020, 1292, 964},  // under the left fade: moves out of it
        {{3000, 4904, 924}, 4604, 4876, 3980}, // the last card: never past the content's end
        {{500, 4904, 924}, 10, 282, 0},        // the first: never before the start
        {{0, 800, 924}, 500, 772, 0},          // the strip fits: nothing moves
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.strip.offsetToShow(c.start, c.end, 14), c.offset) << c.start;
        // Wherever a fade still shows, the card stands clear of it.
        const CardCarousel after{c.offset, c.strip.contentWidth, c.strip.viewportWidth};
        if (after.canScrollLeft()) {
            EXPECT_GE(c.start - c.offset, CardCarousel::fadeWidth) << c.start;
        }
        if (after.canScrollRight()) {
            EXPECT_LE(c.end - c.offset, c.strip.viewportWidth - CardCarousel::fadeWidth) << c.start;
        }
    }
}

TEST(CardCarousel, ArrowsAndFadesFollowTheOffset)
{
    struct Case {
        CardCarousel strip;
        bool left, right;
        double afterLeft, afterRight;
    };
    const Case cases[] = {
        {{0, 4904, 924}, false, true, 0, 572},
        {{1, 4904, 924}, false, true, 0, 573},       // ≤ 1 shows no left arrow
        {{3700, 4904, 924}, true, true, 3128, 3980}, // stops at content − viewport
        {{3980, 4904, 924}, true, false, 3408, 3980},
        {{500, 4904, 924}, true, true, 0, 1072}, // left from under 572 goes to 0
        {{0, 800, 924}, false, false, 0, 0},     // the strip fits: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strip.offset);
        EXPECT_EQ(c.strip.canScrollLeft(), c.left);
        EXPECT_EQ(c.strip.canScrollRight(), c.right);
        EXPECT_DOUBLE_EQ(c.strip.offsetAfterScrollLeft(), c.afterLeft);
        EXPECT_DOUBLE_EQ(c.strip.offsetAfterScrollRight(), c.afterRight);
    }
}

} // namespace
