// Segmented controls and the ticker direction card driven by real clicks and
// keys on a window: a pick reaches the store, its user defaults and the
// engine's uniform block.

#include "ui/QmlViewHarness.h"

#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "platform/SettingsFile.h"
#include "render/DisplayContext.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <QAccessible>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using halcyonite::testing::QmlViewHarness;

// Tests here go from a QML snippet, through a real click or key on the harness window, to the
// settings store and the file behind it. The store is put into the QML context before a test shows
// its view, and the view's warnings are checked once the test has ended.
class SegmentedOptionInput : public ::testing::Test {
protected:
    // This has to run before show(), since the snippets name the store as "settings" while they
    // are being created. The context does not take ownership, so the fixture still owns the store.
    void SetUp() override { harness_.context()->setContextProperty(QStringLiteral("settings"), &store_); }
    // A QML warning, such as one from a broken binding, fails the test even if its own
    // expectations held.
    void TearDown() override { EXPECT_TRUE(harness_.warnings().isEmpty()) << harness_.warningText(); }

    // Finds the item by its objectName and sends a left click to its centre through the window, so
    // hit testing takes part. A missing item ends this helper alone: the fatal assertion returns
    // from click(), and the calling test goes on.
    void click(const char* objectName)
    {
        QQuickItem* item = harness_.find(objectName);
        ASSERT_TRUE(item) << objectName;
        QTest::mouseClick(harness_.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(item));
    }

    // The order of these members matters: the path needs the home, the settings file needs the
    // path and the store needs the settings file. Destruction runs backwards, so the harness and
    // its view go first, while the store they refer to is still alive.
    halcyonite::test::TempHome home_;
    std::filesystem::path file_ = std::filesystem::path(home_.configHome().toStdString()) / "settings.plist";
    halcyonite::platform::SettingsFile defaults_{file_};
    halcyonite::SettingsStore store_{defaults_};
    QmlViewHarness harness_;
};

TEST_F(SegmentedOptionInput, NetShapeClickReachesTheStoreAndTheUniformBlock)
{
    // This control is bound by store and settingsKey, where the frame rate and glyph shape tests
    // bind theirs by target and targetProperty. Both ways must end in the same store.
    ASSERT_TRUE(harness_.show(R"(
SegmentedOptionControl { width: 320; member: "NetShapeSegmentedControl"; store: settings; settingsKey: "netShape" })"));
    click("segment_hexagon");
    EXPECT_EQ(store_.net().shape, halcyonite::NetHoleShape::hexagon);
    halcyonite::UniformFill fill;
    halcyonite::FrameContext frame;
    // The snapshot is taken after the click, so the frame carries the picked shape into the fill.
    frame.settings = store_.latestSnapshot();
    halcyonite::DisplayContext display;
    display.frameGlobal = QRectF(0, 0, 640, 360);
    display.visibleFrameGlobal = display.frameGlobal;
    // Hexagon must arrive in the uniform block as the number 1.
    EXPECT_EQ(fill.fill(frame, display).netHoleShape, 1u);
    EXPECT_TRUE(harness_.find("segment_hexagon")->property("selected").toBool());
    EXPECT_FALSE(harness_.find("segment_square")->property("selected").toBool());
}

TEST_F(SegmentedOptionInput, FrameRateClickIsStoredUnderItsSettingsKey)
{
    ASSERT_TRUE(harness_.show(R"(
SegmentedOptionControl { width: 320; member: "FrameRateSegmentedControl"; target: settings; targetProperty: "frameRateLimit" })"));
    click("segment_fps60");
    EXPECT_EQ(store_.frameRateLimit(), halcyonite::FrameRateLimit::fps60);
    // The file's key is spelt with underscores, unlike the property frameRateLimit, and the value
    // is kept as the text "fps60" rather than as a number.
    EXPECT_EQ(defaults_.stringValue("frame_rate_limit"), "fps60");
}

TEST_F(SegmentedOptionInput, TheGlyphShapeGridHasTwoRowsOfThreeEqualTiles)
{
    ASSERT_TRUE(harness_.show(R"(
SegmentedOptionControl { width: 300; member: "GlyphShapeWrapControl"; target: settings; targetProperty: "glyphShape" })"));
    const char* names[] = {"segment_circle",  "segment_roundedSquare", "segment_triangle",
                           "segment_diamond", "segment_hexagon",       "segment_star"};
    std::vector<QRectF> tiles;
    for (const char* name : names) {
        QQuickItem* tile = harness_.find(name);
        // A missing tile has to end the test here, because the loop below indexes six rectangles
        // without checking the vector's size.
        ASSERT_TRUE(tile) << name;
        // Scene coordinates let tiles be compared whatever their parents are.
        tiles.push_back(tile->mapRectToScene(tile->boundingRect()));
    }
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tiles[i].width(), tiles[0].width(), 1.0);
        EXPECT_GE(tiles[i].height(), 40.0);
        // A tile's top is compared with the first tile of its own row: tile 4 with tile 3, tile 2
        // with tile 0.
        EXPECT_NEAR(tiles[i].top(), tiles[i < 3 ? 0 : 3].top(), 0.5);
        // Tiles 0 and 3 start a row and have no left neighbour, so the 8 point gap is measured for
        // the others.
        if (i % 3)
            EXPECT_NEAR(tiles[i].left() - tiles[i - 1].right(), 8.0, 1.0);
    }
    EXPECT_NEAR(tiles[3].top() - tiles[0].bottom(), 8.0, 1.0);
    // Three tiles and two gaps of 8 fill the width: (300 - 16) / 3 is about 94.7 points a tile.
    EXPECT_NEAR(tiles[0].width() * 3 + 16, 300.0, 1.5);
}

TEST_F(SegmentedOptionInput, TabReachesATileArrowsMoveAndSpacePicks)
{
    ASSERT_TRUE(harness_.show(R"(
SegmentedOptionControl { width: 320; member: "NetShapeSegmentedControl"; store: settings; settingsKey: "netShape" })"));
    // Focus is put on the window's content item first, so that Tab enters the control from outside
    // it.
    harness_.window()->contentItem()->forceActiveFocus();
    QTest::keyClick(harness_.window(), Qt::Key_Tab);
    // The arrow steps below are counted from the square tile, so the test stops if Tab landed
    // elsewhere.
    ASSERT_TRUE(harness_.find("segment_square")->hasActiveFocus());
    // Two steps to the right: square to hexagon, then hexagon to triangle.
    QTest::keyClick(harness_.window(), Qt::Key_Right);
    QTest::keyClick(harness_.window(), Qt::Key_Right);
    EXPECT_TRUE(harness_.find("segment_triangle")->hasActiveFocus());
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    EXPECT_EQ(store_.net().shape, halcyonite::NetHoleShape::triangle);
    // The focus is still on the triangle after the pick, so one step left is the hexagon, and
    // Return must pick it just as Space did.
    QTest::keyClick(harness_.window(), Qt::Key_Left);
    QTest::keyClick(harness_.window(), Qt::Key_Return);
    EXPECT_EQ(store_.net().shape, halcyonite::NetHoleShape::hexagon);
}

// The keyboard's tile is seen at once, the selected tile too, whose own
// border is already the pale accent: its edge changes plainly when it takes
// the keyboard, in both appearances.
TEST_F(SegmentedOptionInput, TheFocusedTileStandsOutEvenWhenSelected)
{
    // Both rounds share one store. Nothing is picked in either, so the square is still the
    // selected tile when the second view is shown.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        harness_.setDark(dark);
        ASSERT_TRUE(harness_.show(R"(
SegmentedOptionControl { width: 320; member: "NetShapeSegmentedControl"; store: settings; settingsKey: "netShape" })"));
        // Looked up again in each round, after show() has set up that round's view.
        QQuickItem* square = harness_.find("segment_square");
        ASSERT_TRUE(square->property("selected").toBool());
        // The middle of the tile's left edge: its border and the two points
        // inside it.
        const auto edge = [&] {
            // A frame is awaited before the grab, so the picture holds the latest change of focus.
            // EXPECT is used since the lambda returns a value, and a fatal assertion can stand
            // only in a function returning void.
            EXPECT_TRUE(harness_.waitForFrame());
            const QImage picture = harness_.grab();
            std::vector<QColor> colours;
            // The point is in logical units while the image is in device pixels, hence the
            // multiplication below. With a ratio of 2, a point at x = 11 is read at pixel 22.
            const QPoint left = square->mapToScene({0, square->height() / 2}).toPoint();
            for (int x = 0; x < 3; ++x)
                colours.push_back(picture.pixelColor((left + QPoint(x, 0)) * picture.devicePixelRatio()));
            return colours;
        };
        const std::vector<QColor> resting = edge();
        // The tab reason marks this as focus given by the keyboard, which is the case whose look
        // is tested.
        square->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(square->hasActiveFocus());
        const std::vector<QColor> focused = edge();
        // The largest change of a single colour channel over the three points. If one point goes
        // from (200, 220, 240) to (120, 200, 240), its channels differ by 80, 20 and 0, so change
        // is at least 80 and passes the limit of 60.
        int change = 0;
        for (std::size_t i = 0; i < resting.size(); ++i)
            change = std::max({change, std::abs(focused[i].red() - resting[i].red()),
                               std::abs(focused[i].green() - resting[i].green()),
                               std::abs(focused[i].blue() - resting[i].blue())});
        EXPECT_GE(change, 60) << "the edge's colours hardly change: " << resting[0].name().toStdString() << " "
                              << resting[1].name().toStdString() << " became " << focused[0].name().toStdString() << " "
                              << focused[1].name().toStdString();
    }
}

TEST_F(SegmentedOptionInput, TickerDirectionHighlightsItsSideAndEveryClickAsks)
{
    // The choice lives in the root item: the card reports a click through onChosen, and the
    // handler writes leftward, which comes back to the card as isLeftward. The handler also counts
    // the calls, so a click that changes nothing can still be seen.
    ASSERT_TRUE(harness_.show(R"(
Item {
    width: 340; height: 200
    property bool leftward: true
    property int asks: 0
    RowLayout {
        width: parent.width
        TickerDirectionControl {
            objectName: "card"
            Layout.fillWidth: true
            isLeftward: parent.parent.leftward
            onChosen: value => { parent.parent.leftward = value; parent.parent.asks += 1 }
        }
        // A taller neighbour must not stretch the card.
        Rectangle { objectName: "neighbour"; implicitWidth: 60; implicitHeight: 180; color: "gray" }
    }
})",
                              {380, 240}));
    QQuickItem* card = harness_.find("card");
    ASSERT_TRUE(card);
    // The neighbour is 180 tall, so a card that filled the row's height or was centred in it would
    // miss one of these two values.
    EXPECT_NEAR(card->height(), 134.0, 0.5);
    EXPECT_NEAR(card->y(), 0.0, 0.5);
    QQuickItem* left = harness_.find("directionLeft");
    QQuickItem* right = harness_.find("directionRight");
    EXPECT_TRUE(left->property("selected").toBool());
    EXPECT_FALSE(right->property("selected").toBool());
    // The buttons sit at the top of the card, not centred in it.
    EXPECT_LT(left->mapToItem(card, {0, 0}).y(), 60.0);
    // Left is already the chosen side, yet the click must still be reported: asks goes to 1 while
    // leftward stays true.
    click("directionLeft");
    EXPECT_EQ(harness_.root()->property("asks").toInt(), 1);
    click("directionRight");
    EXPECT_FALSE(harness_.root()->property("leftward").toBool());
    EXPECT_TRUE(right->property("selected").toBool());
    EXPECT_FALSE(left->property("selected").toBool());
    EXPECT_EQ(harness_.root()->property("asks").toInt(), 2);
}

// A screen reader hears each member of a segmented control or of the ticker
// direction as a radio button by its name, the chosen one checked; its press
// and its toggle pick as a click does, and the checked mark follows the
// choice however it was made (a press, a key, a click, or the caller).
TEST_F(SegmentedOptionInput, AScreenReaderHearsRadioButtonsThatFollowTheChoice)
{
    // Accessibility is switched on for the whole process, and off again at the end of the test.
    QAccessible::setActive(true);
    // A case holds a view, its two items, the name a screen reader hears for the second, and the
    // root property that keeps the choice with its value for either item. The values are QVariants
    // because one control chooses by text and the other by a bool.
    const struct {
        const char* view;
        const char* first;
        const char* second;
        const char* secondName;
        const char* choice;
        QVariant firstValue;
        QVariant secondValue;
    } cases[] = {
        {R"(
Item {
    width: 340; height: 200
    property string choice: "square"
    SegmentedOptionControl {
        width: 320; member: "NetShapeSegmentedControl"
        selection: parent.choice
        onPicked: value => parent.choice = value
    }
})",
         "segment_square", "segment_hexagon", "Hexagon", "choice", "square", "hexagon"},
        {R"(
Item {
    width: 340; height: 200
    property bool leftward: true
    TickerDirectionControl {
        width: 320
        isLeftward: parent.leftward
        onChosen: value => parent.leftward = value
    }
})",
         "directionLeft", "directionRight", "Right", "leftward", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(harness_.show(c.view, {380, 240}));
        QQuickItem* first = harness_.find(c.first);
        QQuickItem* second = harness_.find(c.second);
        ASSERT_TRUE(first && second);
        // The interface is asked for at each use, so the checks read the item's present state.
        const auto heard = [](QQuickItem* item) { return QAccessible::queryAccessibleInterface(item); };
        ASSERT_TRUE(heard(first) && heard(second) && heard(first)->actionInterface());
        EXPECT_EQ(heard(second)->role(), QAccessible::RadioButton);
        EXPECT_EQ(heard(second)->text(QAccessible::Name), c.secondName);
        // Checks the caller's property and both checked marks together, so that a choice which
        // reached only one of them fails.
        const auto firstChosen = [&](bool chosen) {
            EXPECT_EQ(harness_.root()->property(c.choice), chosen ? c.firstValue : c.secondValue);
            EXPECT_EQ(heard(first)->state().checked, chosen);
            EXPECT_EQ(heard(second)->state().checked, !chosen);
        };
        firstChosen(true);
        heard(second)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        firstChosen(false);
        // Toggling the unchecked first item picks it, with the same result as a press.
        heard(first)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        firstChosen(true);
        second->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness_.window(), Qt::Key_Enter);
        firstChosen(false);
        click(c.first);
        firstChosen(true);
        // The caller changes the value itself, without the control, and the checked marks must
        // follow.
        harness_.root()->setProperty(c.choice, c.secondValue);
        firstChosen(false);
        // The second item is already chosen here, and a click on it must not uncheck it.
        click(c.second);
        firstChosen(false);
    }
    QAccessible::setActive(false);
}

} // namespace
