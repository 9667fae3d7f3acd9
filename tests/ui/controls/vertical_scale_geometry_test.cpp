// Where the vertical scale draws its marker, and what a pointer height sets.

#include "ui/controls/VerticalScaleGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace halcyonite::ui;

// `markerY` is measured down from the top, so the upper bound is at 0 and the lower one at
// `height`.
struct MarkerCase {
    double value, lower, upper, height, markerY;
};

class ScaleMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(ScaleMarker, LowerBoundAtTheBottomClamped)
{
    const MarkerCase& c = GetParam();
    EXPECT_DOUBLE_EQ(verticalScaleMarkerY(c.value, c.lower, c.upper, c.height), c.markerY);
}

// 108 lies 72 / 144 = half way from 36 to 180, hence 44 of 88. Values of 2 and -3 stop at the
// ends, and NaN has to land at the bottom: a NaN result would fail, since it equals nothing.
INSTANTIATE_TEST_SUITE_P(Values, ScaleMarker,
                         ::testing::Values(MarkerCase{0, 0, 1, 88, 88}, MarkerCase{1, 0, 1, 88, 0},
                                           MarkerCase{0.5, 0, 1, 88, 44}, MarkerCase{2, 0, 1, 88, 0},
                                           MarkerCase{-3, 0, 1, 88, 88}, MarkerCase{108, 36, 180, 88, 44},
                                           // Equal bounds draw at the bottom; a zero height counts as 1.
                                           MarkerCase{5, 5, 5, 88, 88}, MarkerCase{0.5, 0, 1, 0, 0.5},
                                           MarkerCase{std::numeric_limits<double>::quiet_NaN(), 0, 1, 88, 88}));

// The reverse of MarkerCase: `y` is the pointer's distance from the top, and `value` is what it
// sets.
struct PointerCase {
    double y, lower, upper, height, value;
};

class ScalePointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(ScalePointer, HeightToValuePinnedAtTheBounds)
{
    const PointerCase& c = GetParam();
    EXPECT_DOUBLE_EQ(verticalScaleValueAt(c.y, c.lower, c.upper, c.height), c.value);
}

// 22 of 88 is a quarter of the way down, so the value is 180 - 144 / 4 = 144. Pointers at -30 and
// 200 are outside the scale and give the nearer bound; equal bounds give that bound at any height
// tried here.
INSTANTIATE_TEST_SUITE_P(Heights, ScalePointer,
                         ::testing::Values(PointerCase{0, 0, 1, 88, 1}, PointerCase{88, 0, 1, 88, 0},
                                           PointerCase{44, 0, 1, 88, 0.5}, PointerCase{-30, 0, 1, 88, 1},
                                           PointerCase{200, 0, 1, 88, 0}, PointerCase{22, 36, 180, 88, 144},
                                           PointerCase{10, 5, 5, 88, 5}));

TEST(VerticalScaleGeometry, BoundLabelsInTheFormat)
{
    EXPECT_EQ(VerticalScaleGeometry::formatted("%.0f", 180), "180");
    EXPECT_EQ(VerticalScaleGeometry::formatted("%.0f", 36), "36");
}

} // namespace
