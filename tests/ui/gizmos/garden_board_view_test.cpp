// The garden board driven by real mouse events on a window: a plant dragged,
// resized and removed, the can asked for, stacked plants clicked through.

#include "ui/QmlViewHarness.h"

#include "GardenBoardFixtures.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "platform/web/WebView.h"
#include "ui/gizmos/GardenBoardModel.h"

#include <gtest/gtest.h>

#include <cmath>

// The board draws its plants and can in web views; the web engine must be
// set up before the application object exists.
static const bool webEngineInitialised = [] {
    // Running inside the initialiser of a static object places this call ahead of the test
    // program's main work; the returned value only gives that object something to hold.
    halcyonite::platform::WebView::prepareApplication();
    return true;
}();

namespace {

using namespace halcyonite;
using halcyonite::testing::gardenPlantAt;
using halcyonite::testing::QmlViewHarness;

// Each test fills the store, loads the picker in a window through show(), sends mouse or key
// events, then checks the store and the model behind the picker.
class GardenBoardView : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE leaves a function with a plain return.
    void show(std::vector<GardenInstance> plants)
    {
        GardenParameters g = store_.garden();
        g.instances = std::move(plants);
        g.selectedInstanceIndex = 0;
        g.wateringCan.isVisible = false;
        store_.setGarden(g);
        // The name must be known to the context before the QML below is loaded, since its store
        // binding refers to it.
        harness_.context()->setContextProperty(QStringLiteral("settings"), &store_);
        board_ = harness_.show("GardenBoardPicker { width: 420; height: 240; store: settings }", {460, 280});
        ASSERT_TRUE(board_);
        model_ = board_->property("model").value<ui::GardenBoardModel*>();
        ASSERT_TRUE(model_);
        // A fixed desktop size keeps the results independent of the screen the test runs on.
        model_->setReferenceScreenSize([] { return QSizeF(1920, 1080); });
        ASSERT_TRUE(harness_.waitForFrame()); // laid out before it is clicked
    }

    // Any QML warning fails the test, even when its own checks pass.
    void TearDown() override { EXPECT_TRUE(harness_.warnings().isEmpty()) << harness_.warningText(); }

    QPoint at(QPointF boardPoint) { return board_->mapToScene(boardPoint).toPoint(); }
    QPoint centreOf(const char* name)
    {
        // Uses EXPECT, not ASSERT, because this function returns a value; a missing item is
        // reported and gives a null point.
        QQuickItem* item = harness_.find(name);
        EXPECT_TRUE(item) << name;
        return item ? QmlViewHarness::centreOf(item) : QPoint();
    }
    QQuickWindow* window() { return harness_.window(); }

    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    SettingsStore store_{defaults_};
    // Declared after the store so that it is destroyed first, while the store its QML is bound to
    // still exists.
    QmlViewHarness harness_;
    QQuickItem* board_ = nullptr;
    ui::GardenBoardModel* model_ = nullptr;
};

TEST_F(GardenBoardView, DraggingAPlantMovesItInTheStore)
{
    // The second plant sits away from the centre row, clear of the horizontal drag.
    show({gardenPlantAt(0, 0), gardenPlantAt(0.8f, 0.8f)});
    const QRectF b = model_->boardRect();
    const QPoint start = at(b.center());
    QTest::mousePress(window(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(window(), start + QPoint(step * 10, 0));
    // Checked while the button is still down; the release must switch animations back on.
    EXPECT_TRUE(store_.garden().suppressPlantAnimations);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, start + QPoint(80, 0));
    // 80 points right of the centre comes to 2.4 * 80 / width = 192 / width.
    const float expected = float(-1.2 + 2.4 * ((b.center().x() + 80 - b.left()) / b.width()));
    EXPECT_NEAR(store_.garden().instances[0].positionX, expected, 2e-3);
    EXPECT_NEAR(store_.garden().instances[0].positionY, 0, 2e-3);
    EXPECT_FALSE(store_.garden().suppressPlantAnimations);
}

TEST_F(GardenBoardView, TheResizeHandleGrowsThePlantToTheLargestScale)
{
    GardenInstance plant = gardenPlantAt(0, 0, 1.0f);
    show({plant});
    // Taken once, before the press: the later offsets all count from this point, not from wherever
    // the handle is by then.
    const QPoint handle = centreOf("resizeHandle");
    QTest::mousePress(window(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(window(), handle + QPoint(100, -100));
    QTest::mouseMove(window(), handle + QPoint(200, -200));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, handle + QPoint(200, -200));
    EXPECT_FLOAT_EQ(store_.garden().instances[0].scale, 1.8f);
}

// Reached with Tab from the plant, the handle resizes by arrows: each one a
// 10-point drag, right and up enlarging, left and down shrinking.
TEST_F(GardenBoardView, TheResizeHandleWorksFromTheKeyboard)
{
    show({gardenPlantAt(0, 0, 1.0f)});
    QQuickItem* plant = harness_.find("gardenPlant0");
    QQuickItem* handle = harness_.find("resizeHandle");
    ASSERT_TRUE(plant && handle);
    plant->forceActiveFocus();
    // Up to four presses, stopping at the handle, so the test does not depend on how many other
    // items take focus in between.
    for (int presses = 0; presses < 4 && !handle->hasActiveFocus(); ++presses)
        QTest::keyClick(window(), Qt::Key_Tab);
    ASSERT_TRUE(handle->hasActiveFocus()) << "Tab reaches the resize handle";

    // Scales are running totals from 1.0, not single steps. Each arrow multiplies by exp(0.035) or
    // divides by it: about 1.0356, then 1.0725, back to 1.0356, and 1.0 at the end.
    const struct Press {
        Qt::Key key;
        double scale;
    } presses[] = {
        {Qt::Key_Right, std::exp(0.035)},
        {Qt::Key_Up, std::exp(0.07)},
        {Qt::Key_Left, std::exp(0.035)},
        {Qt::Key_Down, 1.0},
    };
    for (const Press& press : presses) {
        QTest::keyClick(window(), press.key);
        EXPECT_NEAR(store_.garden().instances[0].scale, press.scale, 1e-5) << press.key;
        // Each key press is a complete drag, so animations are never left suppressed between
        // presses.
        EXPECT_FALSE(store_.garden().suppressPlantAnimations);
    }
    EXPECT_TRUE(handle->hasActiveFocus());
}

TEST_F(GardenBoardView, RemovingTheOnlyPlantLeavesTheDefaultCorgi)
{
    show({gardenPlantAt(0.6f, 0.4f)});
    // The plant starts off centre, so the comparison below fails if it is merely kept.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf("minusButton"));
    ASSERT_EQ(store_.garden().instances.size(), 1u);
    EXPECT_EQ(store_.garden().instances[0], defaultGardenInstances()[0]);
}

TEST_F(GardenBoardView, ACanRequestShowsAndSelectsTheCan)
{
    show({gardenPlantAt(-0.8f, 0)});
    board_->setProperty("selectWateringCanRequestID", 1);
    // The store and the selection must change at once, within the property write; only the can's
    // item is waited for.
    EXPECT_TRUE(store_.garden().wateringCan.isVisible);
    EXPECT_TRUE(board_->property("isWateringCanSelected").toBool());
    // Kept outside the lambda so the failure message can tell a can that was never found from one
    // that stays hidden.
    QQuickItem* can = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            can = harness_.find("wateringCan");
            return can && can->isVisible();
        },
        5000))
        << (can ? "the can stays hidden" : "no can");
}

TEST_F(GardenBoardView, ClicksOnStackedPlantsStepDown)
{
    show({gardenPlantAt(0, 0), gardenPlantAt(0.02f, 0)});
    const QPoint centre = at(model_->boardRect().center());
    // Plant 0 is selected at the start and plant 1 lies on top, so the first click takes 1 and the
    // second steps down to 0.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(model_->selectedPlant(), 1);
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(model_->selectedPlant(), 0);
    // The selection must reach the store as well as the model.
    EXPECT_EQ(store_.garden().selectedInstanceIndex, 0);
}

} // namespace
