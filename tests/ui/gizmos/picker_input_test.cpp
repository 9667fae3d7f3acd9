// The pads driven by real mouse events: helix markers move their instance in
// the store, the gizmo turns, the sun follows the pointer.

#include "ui/QmlViewHarness.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using halcyonite::testing::QmlViewHarness;

// Sends mouse and key events to the pads in a window and reads the outcome from the settings store
// or from the item's own properties. Each test shows its item through harness_, turns item
// coordinates into window ones with at(), and then sends the events. The members build on one
// another: the temporary home gives the settings file its path, and the file backs the store. Any
// QML warning fails the test in TearDown.
class PickerInput : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(harness_.warnings().isEmpty()) << harness_.warningText(); }
    QQuickWindow* window() { return harness_.window(); }
    // Events take whole window pixels, so the mapped point is rounded.
    QPoint at(QQuickItem* item, double x, double y) { return item->mapToScene({x, y}).toPoint(); }

    halcyonite::test::TempHome home_;
    halcyonite::platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString())
                                                 / "settings.plist"};
    halcyonite::SettingsStore store_{defaults_};
    // Declared last and so destroyed first, while the store that the QML may point to is still
    // alive.
    QmlViewHarness harness_;
};

TEST_F(PickerInput, DraggingAMarkerSelectsAndMovesItsHelix)
{
    halcyonite::HelixParameters helix = store_.helix();
    helix.instances = {halcyonite::HelixInstance{}, halcyonite::HelixInstance{}};
    helix.instances[0].positionX = -0.6f;
    helix.instances[1].positionX = 0.6f;
    // Starting on instance 0 makes the switch to 1 visible.
    helix.selectedInstanceIndex = 0;
    store_.setHelix(helix);

    // Set before show(), because the QML binds store to this name when the item is created. The
    // context does not own the store.
    harness_.context()->setContextProperty(QStringLiteral("settings"), &store_);
    QQuickItem* pad = harness_.show("HelixPositionPicker { width: 240; height: 116; store: settings }", {280, 160});
    ASSERT_TRUE(pad);
    QQuickItem* second = harness_.find("helixMarker1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width(), 16);

    const QPoint start = QmlViewHarness::centreOf(second);
    QTest::mousePress(window(), Qt::LeftButton, {}, start);
    // The press alone selects, before any movement, and the selected marker grows from 16 to 20.
    EXPECT_EQ(store_.helix().selectedInstanceIndex, 1);
    EXPECT_EQ(second->width(), 20);
    // Past the bottom-left corner pins the instance to the range's corner.
    QTest::mouseMove(window(), at(pad, -30, 200));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at(pad, -30, 200));
    // x = -30 is left of the pad and y = 200 is below its 116, so each coordinate stops at its
    // bound; y grows downwards, which makes the bottom +1.2.
    EXPECT_EQ(store_.helix().instances[1].positionX, -1.2f);
    EXPECT_EQ(store_.helix().instances[1].positionY, 1.2f);
    EXPECT_EQ(store_.helix().instances[0].positionX, -0.6f);
    EXPECT_EQ(store_.helix().selectedInstanceIndex, 1);

    // A click on the empty pad does nothing.
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(pad, 200, 20));
    // x = 200 lies well inside the 240 wide pad, so a click that moved the marker would have
    // changed this value.
    EXPECT_EQ(store_.helix().instances[1].positionX, -1.2f);
}

TEST_F(PickerInput, GizmoDraggedStraightDownPointsDown)
{
    // The handler writes each reported angle back to the property that the checks read.
    QQuickItem* gizmo = harness_.show(R"(
HelixRotationGizmo { width: 118; height: 118; onRotated: a => angle = a })",
                                      {200, 220});
    ASSERT_TRUE(gizmo);
    QTest::mousePress(window(), Qt::LeftButton, {}, at(gizmo, 59, 59));
    EXPECT_DOUBLE_EQ(gizmo->property("angle").toDouble(), 0); // the centre leaves it
    QTest::mouseMove(window(), at(gizmo, 59, 100));
    QTest::mouseMove(window(), at(gizmo, 59, 150)); // beyond the dial still steers
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at(gizmo, 59, 150));
    // From the centre (59, 59) both moves point straight down, so the greater distance leaves the
    // angle at pi / 2.
    EXPECT_FLOAT_EQ(float(gizmo->property("angle").toDouble()), float(std::numbers::pi / 2));
}

TEST_F(PickerInput, SunFollowsAClickAndKeys)
{
    // Both start values differ from 0.5, so the click has to change each of them: 150 of 300 and
    // 70 of 140.
    QQuickItem* pad = harness_.show(R"(
SunPositionPicker { width: 300; height: 140; positionX: 0.1; positionY: 0.9
    onMoved: (x, y) => { positionX = x; positionY = y } })",
                                    {340, 180});
    ASSERT_TRUE(pad);
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(pad, 150, 70));
    EXPECT_DOUBLE_EQ(pad->property("positionX").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(pad->property("positionY").toDouble(), 0.5);
    // Key events go to the item with active focus.
    pad->forceActiveFocus();
    QTest::keyClick(window(), Qt::Key_Right);
    // One press of the right arrow adds 0.01 to the 0.5 left by the click.
    EXPECT_NEAR(pad->property("positionX").toDouble(), 0.51, 1e-6);
}

} // namespace
