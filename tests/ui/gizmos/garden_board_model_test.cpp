// The garden board's behaviour on a real settings store: selection, moves,
// resizes, deletes, the can's request and watering on a fake monotonic
// clock.

#include "ui/gizmos/GardenBoardModel.h"

#include "GardenBoardFixtures.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace halcyonite;
using halcyonite::ui::GardenBoardModel;

// Scale is fixed at 0.9, below the 1.0 from which a plant makes the board taller, so plants built
// here leave the board at its base height.
GardenInstance plantAt(float x, float y, float leaf = 0.7f)
{
    return halcyonite::testing::gardenPlantAt(x, y, 0.9f, leaf);
}

// The store, the board and the fake clock are real members shared by each test. Tests act on
// board_, read the outcome back from store_, and move time by changing clock_; writes_ counts the
// store's change signals.
class GardenBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda reads clock_ anew at each call, so adding to the member is enough to move the
        // board's time.
        board_.setClock([this] { return clock_; });
        board_.setReferenceScreenSize([] { return QSizeF(1920, 1080); });
        board_.setStore(&store_);
        board_.setViewSize({400, 300});
        QObject::connect(&store_, &SettingsStore::gardenChanged, [this] { ++writes_; });
    }

    // Puts the can at (0, 0). With canVisible true, a plant at the origin is therefore under the
    // can and gets watered.
    void setGarden(std::vector<GardenInstance> plants, bool canVisible = false, float rate = 0.05f)
    {
        GardenParameters g = store_.garden();
        g.instances = std::move(plants);
        g.selectedInstanceIndex = 0;
        g.wateringCan.isVisible = canVisible;
        g.wateringCan.positionX = 0;
        g.wateringCan.positionY = 0;
        g.wateringGrowthRate = rate;
        store_.setGarden(g);
        // Called after the store holds the new garden, so the board starts from these plants.
        board_.boardAppeared();
        // Preparing the garden changes the store too; the reset leaves only what the test itself
        // causes in the count.
        writes_ = 0;
    }

    // Ticks of the watering clock, 0.05 s apart.
    void tick(int count = 1)
    {
        // The clock moves before the board is asked, so each call sees exactly one interval gone
        // by.
        for (int i = 0; i < count; ++i) {
            clock_ += GardenBoardModel::tickInterval;
            board_.advanceWateringGrowth();
        }
    }

    // Reads the store, not the board: growth the board still holds back is invisible here until it
    // is written or flushed.
    float leaf(int i) const { return store_.garden().instances[std::size_t(i)].leafGrowthScale; }

    // Members are destroyed in reverse order, so the board goes before the store it points to, and
    // the store before its settings file and the temporary home.
    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    SettingsStore store_{defaults_};
    double clock_ = 100.0;
    GardenBoardModel board_;
    int writes_ = 0;
};

TEST_F(GardenBoard, WateringJumpsToTheFloorAtTheFirstTick)
{
    setGarden({plantAt(0, 0, 0.5f)}, true);
    tick();
    // Plain growth would give 0.5 + 0.05 * 0.05 = 0.5025; the jump to 0.7 shows the floor is
    // applied, and written without a flush.
    EXPECT_FLOAT_EQ(leaf(0), 0.7f);
    EXPECT_EQ(board_.wateredPlant(), 0);
}

TEST_F(GardenBoard, WateringStopsAtTheCeiling)
{
    setGarden({plantAt(0, 0, 1.11f)}, true, 0.2f);
    // One tick adds 0.05 * 0.2 = 0.01 and already reaches 1.12. Forty would add 0.4 and end at
    // 1.51 if nothing stopped them.
    tick(40);
    board_.flushWatering();
    EXPECT_FLOAT_EQ(leaf(0), 1.12f);
}

TEST_F(GardenBoard, APauseCountsAtMostAQuarterSecond)
{
    setGarden({plantAt(0, 0, 0.8f)}, true, 0.1f);
    clock_ += 3.0;
    board_.advanceWateringGrowth();
    board_.flushWatering();
    // Three seconds at 0.1 per second would add 0.3; counting only 0.25 s adds 0.025, giving
    // 0.825.
    EXPECT_NEAR(leaf(0), 0.8f + 0.25f * 0.1f, 1e-6);
}

TEST_F(GardenBoard, WateringWritesAtMostFourTimesASecondAndEndsAtTheSameValue)
{
    setGarden({plantAt(0, 0, 0.7f)}, true, 0.1f);
    tick(40); // two seconds
    // Four writes a second for two seconds make eight; the bounds allow one either way for where
    // the first and last writes fall.
    EXPECT_LE(writes_, 2 * 4 + 1);
    EXPECT_GE(writes_, 2 * 4 - 1);
    board_.hideWateringCan(); // watering stops: what is pending is written
    // Forty ticks of 0.05 s at 0.1 per second, as per-tick writes would reach.
    EXPECT_NEAR(leaf(0), 0.7f + 40 * 0.05f * 0.1f, 1e-5);
}

TEST_F(GardenBoard, StackedPlantsGrowTheLaterOne)
{
    setGarden({plantAt(0, 0, 0.8f), plantAt(0.02f, 0, 0.8f)}, true);
    tick();
    EXPECT_EQ(board_.wateredPlant(), 1);
}

TEST_F(GardenBoard, DraggingAPlantWritesThrottledAndForcesTheLastPosition)
{
    setGarden({plantAt(0, 0), plantAt(0.8f, 0.8f)});
    const QRectF b = board_.boardRect();
    int moves = 0;
    for (int step = 1; step <= 10; ++step) {
        // Ten steps take 10 ms in all, little more than one 8.3 ms write interval, so most
        // positions are held back and the release must write the last one.
        clock_ += 0.001; // far quicker than 1/120 s
        board_.plantDragChanged(0, step * 5.0, 0);
        ++moves;
    }
    EXPECT_TRUE(store_.garden().suppressPlantAnimations);
    EXPECT_LT(writes_, 2 * moves);
    // Another plant's drag is ignored while this one moves.
    const GardenInstance other = store_.garden().instances[1];
    board_.plantDragChanged(1, 50, 50);
    board_.plantDragEnded(1);
    EXPECT_EQ(store_.garden().instances[1], other);
    board_.plantDragEnded(0);
    // Positions run from -1.2 to 1.2 across the board's width, so 50 points right of the centre is
    // 2.4 * 50 / width = 120 / width.
    const float expectedX = float(-1.2 + 2.4 * ((b.center().x() + 50 - b.left()) / b.width()));
    EXPECT_NEAR(store_.garden().instances[0].positionX, expectedX, 1e-4);
    EXPECT_FALSE(store_.garden().suppressPlantAnimations);
    EXPECT_FALSE(board_.liveDragCenter());
}

TEST_F(GardenBoard, ResizingUpAndRightStopsAtTheLargestScale)
{
    GardenInstance plant = plantAt(0, 0);
    plant.scale = 1.0f;
    setGarden({plant});
    EXPECT_DOUBLE_EQ(board_.boardHeight(), 220);
    // Up is negative y, so this drag enlarges in both directions and goes well past the limit.
    board_.plantResizeChanged(0, 200, -200);
    EXPECT_FLOAT_EQ(store_.garden().instances[0].scale, 1.8f);
    // Above scale 1.0 the height grows by 112 per unit: 220 + (1.8 - 1.0) * 112 = 309.6. The
    // tolerance covers 1.8 being stored as a float.
    EXPECT_NEAR(board_.boardHeight(), 220 + 0.8 * 112, 1e-4);
    board_.plantResizeEnded(0);
    EXPECT_FALSE(store_.garden().suppressPlantAnimations);
}

TEST_F(GardenBoard, DeletingTheOnlyPlantLeavesOneCorgiAtTheCentre)
{
    setGarden({plantAt(0.5f, 0.5f)});
    board_.deletePlant(0);
    ASSERT_EQ(store_.garden().instances.size(), 1u);
    EXPECT_EQ(store_.garden().instances[0], defaultGardenInstances()[0]);
    EXPECT_EQ(store_.garden().selectedInstanceIndex, 0);
    EXPECT_EQ(board_.selectedPlant(), 0);
}

TEST_F(GardenBoard, DeletingTheSelectedLastPlantSelectsThePreviousOne)
{
    setGarden({plantAt(-0.6f, 0), plantAt(-0.2f, 0), plantAt(0.2f, 0), plantAt(0.6f, 0)});
    GardenParameters g = store_.garden();
    g.selectedInstanceIndex = 3;
    store_.setGarden(g);
    // Three plants remain, so index 3 no longer exists and the selection must fall back to 2, in
    // the store and on the board alike.
    board_.deletePlant(3);
    EXPECT_EQ(store_.garden().selectedInstanceIndex, 2);
    EXPECT_EQ(board_.selectedPlant(), 2);
}

TEST_F(GardenBoard, ACanRequestShowsAndSelectsItOnce)
{
    setGarden({plantAt(0, 0)});
    board_.setSelectWateringCanRequestID(1);
    EXPECT_TRUE(store_.garden().wateringCan.isVisible);
    EXPECT_TRUE(board_.isWateringCanSelected());
    // While the can is selected no plant is, which the board reports as -1.
    EXPECT_EQ(board_.selectedPlant(), -1);
    // Hiding it returns the selection to the plant.
    board_.hideWateringCan();
    EXPECT_FALSE(board_.isWateringCanSelected());
    EXPECT_EQ(board_.selectedPlant(), 0);
    writes_ = 0;
    // An ID already handled must do nothing, or the can just hidden would come back.
    board_.setSelectWateringCanRequestID(1);
    EXPECT_EQ(writes_, 0);
}

TEST_F(GardenBoard, ClicksOnStackedPlantsStepDown)
{
    setGarden({plantAt(0, 0), plantAt(0.02f, 0), plantAt(-0.02f, 0)});
    const QPointF centre = board_.boardRect().center();
    // Later plants lie on top. The expected order 2, 1, 2 fits taking the topmost plant that is
    // not already selected.
    board_.boardTap(centre.x(), centre.y(), 0);
    EXPECT_EQ(board_.selectedPlant(), 2);
    board_.boardTap(centre.x(), centre.y(), 0);
    EXPECT_EQ(board_.selectedPlant(), 1);
    board_.boardTap(centre.x(), centre.y(), 0);
    EXPECT_EQ(board_.selectedPlant(), 2);
    // A movement of 3 pt is never a tap.
    board_.boardTap(5, 5, 3);
    EXPECT_EQ(board_.selectedPlant(), 2);
}

TEST_F(GardenBoard, AnEmptyClickReturnsFromTheCanToThePlant)
{
    setGarden({plantAt(-1.0f, -1.0f)}, true);
    board_.setSelectWateringCanRequestID(7);
    ASSERT_TRUE(board_.isWateringCanSelected());
    // Two points inside the far corner, clear of both the plant at (-1, -1) and the can at the
    // origin.
    board_.boardTap(board_.boardRect().right() - 2, board_.boardRect().bottom() - 2, 0);
    EXPECT_FALSE(board_.isWateringCanSelected());
    EXPECT_EQ(board_.selectedPlant(), 0);
}

TEST_F(GardenBoard, ACanResizeLeavesNoStaleLiveCentre)
{
    setGarden({plantAt(-1.0f, -1.0f)}, true);
    board_.wateringCanResizeChanged(50, -50);
    EXPECT_TRUE(board_.wateringCanLiveCenter());
    board_.wateringCanResizeEnded();
    EXPECT_FALSE(board_.wateringCanLiveCenter());
    // A scene moving the can later is where the board waters and hits.
    GardenParameters g = store_.garden();
    // Moves the can onto the plant through the store alone. A live centre left over from the
    // resize would keep the board watering at the old spot, and no plant would be found.
    g.wateringCan.positionX = -1.0f;
    g.wateringCan.positionY = -1.0f;
    g.instances[0].leafGrowthScale = 0.8f;
    store_.setGarden(g);
    tick();
    EXPECT_EQ(board_.wateredPlant(), 0);
}

TEST_F(GardenBoard, ZeroSizedBoardWritesNoPosition)
{
    setGarden({plantAt(0.3f, 0.3f)});
    // Turning points into a position divides by the board's width, so with no size there is no
    // valid result and the stored 0.3 must stay.
    board_.setViewSize({0, 0});
    board_.plantDragChanged(0, 40, 40);
    board_.plantDragEnded(0);
    EXPECT_FLOAT_EQ(store_.garden().instances[0].positionX, 0.3f);
}

} // namespace
