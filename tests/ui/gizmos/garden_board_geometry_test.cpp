// Where plants and the watering can sit on the garden board, what a board
// point hits and what position it writes back.

#include "ui/gizmos/GardenBoardGeometry.h"

#include "GardenBoardFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace halcyonite;
using namespace halcyonite::ui;

// Footprints are fractions of this size: a plant 76 wide at scale 1 takes up 76/1920 of the
// board's width, whatever the board measures.
const QSizeF kReference(1920, 1080);

// Full scale by default, unlike the fixture's 0.9, so the sums below can use the bare 76 by 92
// plant size.
GardenInstance plantAt(float x, float y, float scale = 1.0f)
{
    return halcyonite::testing::gardenPlantAt(x, y, scale);
}

TEST(GardenBoardGeometry, EmptyListInsetsOfTheDefaultPlantAndNoHits)
{
    const GardenBoardGeometry g({}, GardenWateringCan{}, 3, kReference);
    const QSizeF view(400, 220);
    const double s = 0.9;
    // A plant's centre stops half a footprint inside the board, yet the plant itself is wider, so
    // the inset is the overhang: 34.2 - 7.125 = 27.075 across and 41.4 - 8.43 = 32.97 down.
    const double ix = 76 * s / 2 - (76 * s / 1920) * 400 / 2;
    const double iy = 92 * s / 2 - (92 * s / 1080) * 220 / 2;
    EXPECT_NEAR(g.insets(view).width(), ix, 1e-5); // the scale is a 32-bit float
    EXPECT_NEAR(g.insets(view).height(), std::max(ix, iy), 1e-5);
    EXPECT_FALSE(g.plantIndexAt({200, 110}, g.boardRect(view), true));
    // The selection of 3 falls back to 0 even with no plants, so the clamped index alone doesn't
    // prove that a plant exists.
    EXPECT_EQ(g.clampedSelectedIndex(), 0);
}

TEST(GardenBoardGeometry, CentreAndOutOfRangePositions)
{
    const GardenBoardGeometry g({plantAt(0, 0), plantAt(3.0f, 0)}, GardenWateringCan{}, 0, kReference);
    const QRectF r(10, 10, 380, 200);
    EXPECT_EQ(g.plantCenter(0, r), r.center());
    // 3.0 is drawn at the right edge with the footprint kept on the board.
    const double half = (76.0 / 1920) * r.width() / 2;
    EXPECT_DOUBLE_EQ(g.plantCenter(1, r).x(), r.left() + r.width() * (1 - half / r.width()));
    // Only the drawing is limited; the stored position keeps its out-of-range value.
    EXPECT_EQ(g.instances()[1].positionX, 3.0f);
}

TEST(GardenBoardGeometry, ZeroSizedViewWritesNothing)
{
    const GardenBoardGeometry g({plantAt(0.5f, 0.5f)}, GardenWateringCan{}, 0, kReference);
    EXPECT_EQ(g.insets({0, 0}), QSizeF(0, 0));
    const QRectF empty(0, 0, 0, 0);
    EXPECT_EQ(g.plantCenter(0, empty), empty.center());
    // An empty board has no width or height to divide by, so a fixed point comes back instead.
    EXPECT_EQ(GardenBoardGeometry::normalizedPoint({5, 5}, empty), QPointF(0.84, 0.18));
    // No value, rather than a made-up position, tells the caller there is nothing to store.
    EXPECT_FALSE(g.plantPositionFor(0, {1, 1}, empty));
    EXPECT_FALSE(g.wateringCanPositionFor({1, 1}, empty));
}

TEST(GardenBoardGeometry, StackedPlantsStepDownFromTheSelection)
{
    const QRectF r(0, 0, 400, 220);
    // Plant 1 selected: a tap inside both hits plant 0; plant 0 selected: 1.
    EXPECT_EQ(
        GardenBoardGeometry({plantAt(0, 0), plantAt(0.05f, 0)}, {}, 1, kReference).plantIndexAt(r.center(), r, true),
        0);
    // Below the lowest plant the step wraps round to the top one, so repeated taps reach both.
    EXPECT_EQ(
        GardenBoardGeometry({plantAt(0, 0), plantAt(0.05f, 0)}, {}, 0, kReference).plantIndexAt(r.center(), r, true),
        1);
    // Without stepping, plant 1 answers although it is already selected.
    EXPECT_EQ(
        GardenBoardGeometry({plantAt(0, 0), plantAt(0.05f, 0)}, {}, 1, kReference).plantIndexAt(r.center(), r, false),
        1);
}

TEST(GardenBoardGeometry, PlantsWinOverTheCanAndEdgesAreHalfOpen)
{
    GardenWateringCan can;
    can.isVisible = true;
    // The can shares the plant's centre, so a tap there lies in both and the order of the hit
    // tests decides.
    can.positionX = 0;
    can.positionY = 0;
    can.scale = 1;
    const QRectF r(0, 0, 400, 220);
    const GardenBoardGeometry g({plantAt(0, 0)}, can, 0, kReference);
    EXPECT_EQ(g.selectionTargetAt(r.center(), r, std::nullopt), GardenSelectionTarget::plantAt(0));
    const QRectF plant = g.plantRect(0, r);
    // QRectF::contains counts a point on the right edge as inside, so it can't stand in for this
    // hit test.
    EXPECT_FALSE(g.plantIndexAt(QPointF(plant.right(), plant.center().y()), r, false));
    // Outside the plant but inside the can.
    const QPointF canOnly(r.center().x() + 45, r.center().y());
    EXPECT_EQ(g.selectionTargetAt(canOnly, r, std::nullopt), GardenSelectionTarget::can());
    // The live centre of a drag moves the can's hit area.
    EXPECT_FALSE(g.wateringCanContains(canOnly, r, QPointF(20, 20)));
}

TEST(GardenBoardGeometry, WriteBackInvertsTheMappingAndStaysInRange)
{
    const QRectF r(0, 0, 400, 220);
    const GardenBoardGeometry g({plantAt(0, 0)}, {}, 0, kReference);
    const auto centre = g.plantPositionFor(0, r.center(), r);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x(), 0, 1e-6);
    EXPECT_NEAR(centre->y(), 0, 1e-6);
    // Both coordinates lie far off the board, one beyond each end. If -1.2 to 1.2 spans the width,
    // half a footprint is 2.4 * 38/1920 = 0.0475, which puts x at -1.1525.
    const auto far = g.plantPositionFor(0, {-1000, 5000}, r);
    ASSERT_TRUE(far);
    EXPECT_GE(far->x(), -1.2);
    EXPECT_LE(far->y(), 1.2);
    EXPECT_LT(far->x(), -1.15); // at the edge, less its footprint
}

TEST(GardenBoardGeometry, NonFiniteValuesCountAsDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GardenInstance plant = plantAt(nan, std::numeric_limits<float>::infinity(), nan);
    plant.leafGrowthScale = nan;
    GardenWateringCan can;
    can.isVisible = true;
    can.scale = nan;
    can.positionX = nan;
    const GardenBoardGeometry g({plant}, can, 0, kReference);
    const QRectF r = g.boardRect({400, 220});
    EXPECT_TRUE(std::isfinite(r.width()) && std::isfinite(r.height()));
    const QPointF c = g.plantCenter(0, r);
    EXPECT_EQ(c, g.plantCenter(0, r));
    EXPECT_TRUE(std::isfinite(c.x()) && std::isfinite(c.y()));
    EXPECT_DOUBLE_EQ(g.extraLeafHeight(0), 0);
    const QPointF can0 = g.wateringCanCenter(r);
    EXPECT_TRUE(std::isfinite(can0.x()) && std::isfinite(can0.y()));
    // The centre drawn for a plant with unusable stored values can be written back, which replaces
    // them with finite ones.
    const auto written = g.plantPositionFor(0, c, r);
    ASSERT_TRUE(written);
    EXPECT_TRUE(std::isfinite(written->x()) && std::isfinite(written->y()));
}

TEST(GardenBoardGeometry, ExtraLeafHeightAboveFullGrowth)
{
    GardenInstance plant = plantAt(0, 0, 1.0f);
    plant.leafGrowthScale = 1.5f; // capped at 1.12
    const GardenBoardGeometry g({plant}, {}, 0, kReference);
    // Only growth above 1 adds height: 1.12 - 1 = 0.12, which gives about 6.44 here.
    EXPECT_NEAR(g.extraLeafHeight(0), 0.12 * 92 * 0.5833333333333334, 1e-5);
}

TEST(GardenBoardGeometry, BoardHeightFollowsTheLargestPlant)
{
    EXPECT_EQ(GardenBoardGeometry::boardHeight({}), 220);
    // The largest scale comes last and exceeds the limit, so both the search for the maximum and
    // the clamp to 1.8 affect the result. The comparison is exact: a limit held as a double would
    // give a slightly different height.
    const std::vector<GardenInstance> plants{plantAt(0, 0, 0.9f), plantAt(0, 0, 1.5f), plantAt(0, 0, 9.0f)};
    // The clamp runs on the stored 32-bit scale: 1.8f widened.
    EXPECT_EQ(GardenBoardGeometry::boardHeight(plants), 309.5999946594238);
}

TEST(GardenReferenceScreen, LargestWidthAndHeightTakenApart)
{
    // The width comes from the first screen and the height from the second, so the result matches
    // neither.
    const std::vector<QSizeF> two{{2560, 1440}, {1512, 1982}};
    EXPECT_EQ(gardenReferenceScreenSize(two), QSizeF(2560, 1982));
    // A screen with one zero side is dropped whole; otherwise these two would combine into 1440 by
    // 900.
    const std::vector<QSizeF> none{{0, 900}, {1440, 0}};
    EXPECT_EQ(gardenReferenceScreenSize(none), QSizeF(1920, 1080));
    EXPECT_EQ(gardenReferenceScreenSize({}), QSizeF(1920, 1080));
}

} // namespace
