// The sun pad, the helix pad and the rotation gizmo: values to points and
// pointers to values.

#include "ui/gizmos/PickerGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace halcyonite::ui;

// Checks the conversions behind three controls in both directions, as plain calls with no window.
// The sun and helix functions turn a pointer into values and values into a marker point, and both
// directions clamp to the pad. The gizmo functions turn a pointer into an angle, if there is one,
// and an angle into a handle point. Y grows downwards, so a positive angle points below the
// centre.
TEST(SunPicker, PointerToFractionsPinnedAtTheEdges)
{
    EXPECT_EQ(sunPositionAt(150, 70, 300, 140), QPointF(0.5, 0.5));
    EXPECT_EQ(sunPositionAt(400, 200, 300, 140), QPointF(1, 1));
    EXPECT_EQ(sunPositionAt(-5, -9, 300, 140), QPointF(0, 0));
    // A zero-sized pad divides by 1.
    EXPECT_EQ(sunPositionAt(0.5, 0.25, 0, 0), QPointF(0.5, 0.25));
}

TEST(SunPicker, OutOfRangeValuesAreDrawnAtTheEdge)
{
    EXPECT_EQ(sunMarkerPoint(1.7, -0.2, 300, 140), QPointF(300, 0));
    EXPECT_EQ(sunMarkerPoint(0.5, 0.5, 0, 0), QPointF(0.5, 0.5));
}

TEST(HelixPicker, MarkersClampedToThePad)
{
    // 0 is halfway between -1.2 and 1.2, so the marker sits at half of 300 and half of 116.
    EXPECT_EQ(helixMarkerPoint(0, 0, -1.2f, 1.2f, 300, 116), QPointF(150, 58));
    EXPECT_EQ(helixMarkerPoint(2, -5, -1.2f, 1.2f, 300, 116), QPointF(300, 0));
    EXPECT_EQ(helixMarkerPoint(0, 0, -1.2f, 1.2f, 0, 0), QPointF(0.5, 0.5));
}

TEST(HelixPicker, DragPastTheBottomLeftWritesTheBoundsExactly)
{
    const QPointF p = helixPositionAt(-40, 500, -1.2f, 1.2f, 300, 116);
    // Equality is exact: the point holds doubles, and narrowing them must give back the very float
    // used as the bound.
    EXPECT_EQ(float(p.x()), -1.2f);
    EXPECT_EQ(float(p.y()), 1.2f);
}

struct GizmoCase {
    double x, y;
    std::optional<float> angle;
};

class Gizmo : public ::testing::TestWithParam<GizmoCase> {};

TEST_P(Gizmo, AngleFromTheCentre)
{
    const auto angle = gizmoAngleAt(GetParam().x, GetParam().y, 118, 118);
    // Stops here on a mismatch, so the expected angle below is dereferenced only when it exists.
    ASSERT_EQ(angle.has_value(), GetParam().angle.has_value());
    if (angle) {
        EXPECT_FLOAT_EQ(*angle, *GetParam().angle);
    }
}

// The centre is (59, 59). (61, 59) is exactly 2 away and still gives no angle, while 2.5 away
// gives 0.
INSTANTIATE_TEST_SUITE_P(Pointers, Gizmo,
                         ::testing::Values(GizmoCase{59, 100, float(std::numbers::pi / 2)},
                                           GizmoCase{10, 59, float(std::numbers::pi)}, GizmoCase{100, 59, 0.0f},
                                           GizmoCase{59, 10, float(-std::numbers::pi / 2)},
                                           // Within 2 points of the centre: no angle.
                                           GizmoCase{60, 60, std::nullopt}, GizmoCase{61, 59, std::nullopt},
                                           GizmoCase{61.5, 59, 0.0f}));

TEST(Gizmo, HandleAtAThirdOfTheSide)
{
    const QPointF down = gizmoHandlePoint(std::numbers::pi / 2, 118, 118);
    // The cosine of the rounded pi / 2 is not quite zero, hence a tolerance.
    EXPECT_NEAR(down.x(), 59, 1e-9);
    EXPECT_NEAR(down.y(), 59 + 0.34 * 118, 1e-9);
}

} // namespace
