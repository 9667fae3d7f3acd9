// The two lines of the small vertical scale, the fraction they and the
// vertical fader share, and the fader's fill, knob and pointer.

#include "ui/controls/MiniVerticalScaleLines.h"
#include "ui/controls/VerticalIntensityGeometry.h"
#include "ui/controls/VerticalScaleGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace halcyonite::ui;

// Checks the geometry of a small vertical scale and of a vertical fader as plain numbers, with
// nothing drawn. In both, a value becomes a fraction of its range, held between 0 and 1, and then
// a y that grows downwards, so larger values sit nearer 0. The scale turns it into line segments,
// alone or added to a painter path, and the fader into a fill height and a knob centre. The
// pointer cases go the other way, from a y to a value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct LinesCase {
    double value, lower, upper, offered;
    QPointF trackEnd, valueStart, valueEnd;
};

class ScaleLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ScaleLines, TrackAndValueSegmentAtTenPoints)
{
    const LinesCase& c = GetParam();
    // Everything after this uses the corrected height, which is at least 1, so the track keeps a
    // length even when 0 is offered.
    const double h = scaleLineHeight(c.offered);
    const ScaleSegment t = scaleTrack(kScaleLineX, h);
    EXPECT_EQ(t.from, QPointF(10, 0));
    EXPECT_EQ(t.to, c.trackEnd);
    // The value line runs from its top down to the bottom of the track. For 2.5 in 0 to 10 over
    // 80, a quarter is 20 points, so it starts at 60.
    const ScaleSegment v = scaleValueSegment(kScaleLineX, scaleValueTop(c.value, c.lower, c.upper, h), h);
    EXPECT_EQ(v.from, c.valueStart);
    EXPECT_EQ(v.to, c.valueEnd);
}

TEST(ScaleLinesInAPath, OneMoveAndOneLineEach)
{
    QPainterPath path;
    // Whatever the path held stays.
    path.moveTo(0, 0);
    path.lineTo(5, 5);
    addScaleTrack(path, kScaleLineX, 80);
    addScaleValue(path, kScaleLineX, 60, 80);
    // Two elements were there before and each line adds two. This has to be an ASSERT, as the
    // lines below index up to element 5.
    ASSERT_EQ(path.elementCount(), 6);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(5, 5));
    EXPECT_TRUE(path.elementAt(2).isMoveTo());
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(10, 0));
    EXPECT_TRUE(path.elementAt(3).isLineTo());
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(10, 80));
    EXPECT_TRUE(path.elementAt(4).isMoveTo());
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(10, 60));
    EXPECT_EQ(QPointF(path.elementAt(5)), QPointF(10, 80));
}

// Equal bounds leave no range to divide by, so the value is only compared with the bound. NaN is
// drawn as the lower bound, an empty line at the bottom.
INSTANTIATE_TEST_SUITE_P(Values, ScaleLines,
                         ::testing::Values(LinesCase{2.5, 0, 10, 80, {10, 80}, {10, 60}, {10, 80}},
                                           LinesCase{0, 0, 10, 80, {10, 80}, {10, 80}, {10, 80}},  // at the lower bound
                                           LinesCase{-4, 0, 10, 80, {10, 80}, {10, 80}, {10, 80}}, // below it
                                           LinesCase{10, 0, 10, 80, {10, 80}, {10, 0}, {10, 80}},  // at the upper bound
                                           LinesCase{12, 0, 10, 80, {10, 80}, {10, 0}, {10, 80}},  // above it
                                           LinesCase{10, 0, 10, 0.5, {10, 1}, {10, 0}, {10, 1}},   // too short: 1 point
                                           LinesCase{10, 0, 10, 0, {10, 1}, {10, 0}, {10, 1}},
                                           // Equal bounds: above is the top, on or below the bottom.
                                           LinesCase{6, 5, 5, 80, {10, 80}, {10, 0}, {10, 80}},
                                           LinesCase{5, 5, 5, 80, {10, 80}, {10, 80}, {10, 80}},
                                           LinesCase{4, 5, 5, 80, {10, 80}, {10, 80}, {10, 80}},
                                           LinesCase{kNaN, 0, 10, 80, {10, 80}, {10, 80}, {10, 80}}));

TEST(ScaleLinesForViews, GivenAsTheirEndPoints)
{
    // These calls take no x; they use the same 10 as the cases above.
    EXPECT_EQ(MiniVerticalScaleLines::track(80), (ScaleSegment{{10, 0}, {10, 80}}));
    EXPECT_EQ(MiniVerticalScaleLines::valueSegment(2.5, 0, 10, 80), (ScaleSegment{{10, 60}, {10, 80}}));
}

struct FaderCase {
    double value, lower, upper, height;
    double fill, knobY;
};

class FaderDraws : public ::testing::TestWithParam<FaderCase> {};

// Fill and knob travel over the height less 10, which is 110 for 120. Half way gives a fill of 55
// and a knob at 115 - 55 = 60. The fill never drops below a stub of 8.
TEST_P(FaderDraws, FillOverHeightLessTenWithAStub)
{
    const FaderCase& c = GetParam();
    EXPECT_DOUBLE_EQ(VerticalIntensityGeometry::fill(c.value, c.lower, c.upper, c.height), c.fill);
    EXPECT_DOUBLE_EQ(VerticalIntensityGeometry::knobY(c.value, c.lower, c.upper, c.height), c.knobY);
}

// The stub affects the fill alone. At 0.1 of 3 the true fill is about 3.67 and is raised to 8, but
// the knob still moves up by 3.67 from 115.
INSTANTIATE_TEST_SUITE_P(Values, FaderDraws,
                         ::testing::Values(FaderCase{1.5, 0, 3, 120, 55, 60},
                                           FaderCase{-1, 0, 3, 120, 8, 115}, // below: stub, knob H - 5
                                           FaderCase{0, 0, 3, 120, 8, 115},
                                           FaderCase{4, 0, 3, 120, 110, 5}, // above: full, knob 5
                                           FaderCase{0.1, 0, 3, 120, 8, 115 - 110.0 / 30},
                                           FaderCase{3, 3, 3, 120, 8, 115}, // equal bounds, on the bound
                                           FaderCase{4, 3, 3, 120, 110, 5}, FaderCase{kNaN, 0, 3, 120, 8, 115}));

struct PointerCase {
    double y, height, value;
};

class FaderPointer : public ::testing::TestWithParam<PointerCase> {};

// The pointer is read over the full height, not the 110 the knob travels, with y 0 as the upper
// bound. So y 5, where the knob rests at 3, reads as 2.875.
TEST_P(FaderPointer, FullHeightPinnedAtTheBounds)
{
    const PointerCase& c = GetParam();
    EXPECT_DOUBLE_EQ(VerticalIntensityGeometry::valueAt(c.y, 0, 3, c.height), c.value);
}

// Positions outside the fader give the nearer bound, as in a drag that leaves it. For a height of
// 0.5 or 0 the divisor is 1, so y 0.25 takes a quarter off 3 and gives 2.25.
INSTANTIATE_TEST_SUITE_P(Heights, FaderPointer,
                         ::testing::Values(PointerCase{60, 120, 1.5}, PointerCase{-30, 120, 3},
                                           PointerCase{500, 120, 0}, PointerCase{0, 120, 3}, PointerCase{120, 120, 0},
                                           // Shorter than a point: divides by 1.
                                           PointerCase{0.25, 0.5, 2.25}, PointerCase{0.25, 0, 2.25}));

} // namespace
