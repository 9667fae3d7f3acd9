// What the wind direction knob shows for an angle, and what a pointer sets.

#include "ui/gizmos/WindDirectionKnobGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace halcyonite::ui;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ShownCase {
    double degrees;
    double normalized;
    const char* header;
};

class KnobShows : public ::testing::TestWithParam<ShownCase> {};

TEST_P(KnobShows, NormalisedAngleAndRoundedHeader)
{
    const ShownCase& c = GetParam();
    EXPECT_DOUBLE_EQ(normalizedDegrees(c.degrees), c.normalized) << c.degrees;
    EXPECT_EQ(degreesText(c.degrees), QString::fromUtf8(c.header)) << c.degrees;
}

INSTANTIATE_TEST_SUITE_P(Angles, KnobShows,
                         ::testing::Values(ShownCase{725, 5, "5°"}, ShownCase{-90, 270, "270°"},
                                           ShownCase{0.49, 0.49, "0°"}, ShownCase{359.5, 359.5, "360°"},
                                           ShownCase{359.99, 359.99, "360°"}, ShownCase{0.5, 0.5, "1°"},
                                           ShownCase{-720, 0, "0°"}, ShownCase{360, 0, "0°"},
                                           // Not a number, or infinite: 0°.
                                           ShownCase{kNaN, 0, "0°"}, ShownCase{kInf, 0, "0°"},
                                           ShownCase{-kInf, 0, "0°"}));

TEST(KnobNeedle, TipAtThirtySixHundredthsOfTheSide)
{
    // -90 points straight up: the tip is above the centre.
    const QPointF up = needleTip(-90, 116);
    EXPECT_NEAR(up.x(), 58, 1e-9);
    EXPECT_NEAR(up.y(), 58 - 41.76, 1e-9);
    // 725 is 5 degrees below the right-hand direction.
    const QPointF five = needleTip(725, 116);
    EXPECT_NEAR(std::hypot(five.x() - 58, five.y() - 58), 41.76, 1e-9);
    EXPECT_GT(five.y(), 58);
    EXPECT_NEAR(std::atan2(five.y() - 58, five.x() - 58) * 180 / M_PI, 5, 1e-9);
    // A value that is not a number draws the needle at 0 (pointing right).
    EXPECT_EQ(needleTip(kNaN, 116), QPointF(58 + 41.76, 58));
}

TEST(KnobPointer, DirectionAloneSetsTheAngle)
{
    EXPECT_EQ(angleAt({100, 58}, 116), 0.0);
    EXPECT_EQ(angleAt({500, 58}, 116), 0.0); // outside the circle keeps turning it
    EXPECT_EQ(angleAt({10, 58}, 116), 180.0);
    EXPECT_DOUBLE_EQ(*angleAt({58, 100}, 116), 90.0);
    EXPECT_DOUBLE_EQ(*angleAt({58, 10}, 116), 270.0);
    // On the centre (within 0.001 on both axes) nothing changes.
    EXPECT_FALSE(angleAt({58, 58}, 116));
    EXPECT_FALSE(angleAt({58.0009, 57.9991}, 116));
    EXPECT_TRUE(angleAt({58.002, 58}, 116));
    // Just above the right-hand direction: close to, never equal to, 360.
    const double a = *angleAt({100, 58 - 1e-13}, 116);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 360);
}

TEST(KnobPointer, PressesCountOnlyInsideTheInscribedCircle)
{
    EXPECT_TRUE(insideDial({58, 58}, 116));
    EXPECT_TRUE(insideDial({0, 58}, 116));
    EXPECT_TRUE(insideDial({58, 116}, 116));
    EXPECT_FALSE(insideDial({3, 3}, 116));
    EXPECT_FALSE(insideDial({114, 113}, 116));
}

} // namespace
