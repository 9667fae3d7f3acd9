// Every control of the set loads and draws in the light and the dark
// appearance with no QML warning. With HALCYONITE_SCREENSHOT_UI_DIR set
// (scripts/screenshots.sh ui), each view is also saved there as
// <name>-light.png and <name>-dark.png.

#include "ui/QmlViewHarness.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A store with three helices, the second selected, for the helix pad.
struct HelixFixture {
    // Runs after the members below are built, so the store is ready to be read and written here.
    HelixFixture()
    {
        // The parameters are edited in a local copy and handed back in one call, so the store
        // receives the three instances and the selected index together. The index counts from 0,
        // and 1 is the second helix.
        halcyonite::HelixParameters helix = store.helix();
        helix.instances.assign(3, halcyonite::HelixInstance{});
        helix.instances[0].positionX = -0.7f;
        helix.instances[1].positionY = 0.4f;
        helix.instances[2].positionX = 0.8f;
        helix.instances[2].positionY = -0.5f;
        helix.selectedInstanceIndex = 1;
        store.setHelix(helix);
    }
    // The order of these three members matters: the settings file's path comes from the temporary
    // home, and the store is built on the settings file. They are destroyed in reverse, so the
    // store goes before the file and the home it rests on.
    halcyonite::test::TempHome home;
    halcyonite::platform::SettingsFile defaults{std::filesystem::path(home.configHome().toStdString())
                                                / "settings.plist"};
    halcyonite::SettingsStore store{defaults};
};

using View = halcyonite::testing::QmlView;

// Each entry is a name, the size of the view and the QML to load. Pickers that open a popup do it
// from a short timer, because the popup needs a window and the item has none while it is still
// being created. The math expression entry uses the raw string delimiter `qml` because its titles,
// such as "x(t)", contain a bracket followed by a quote, which would end a plain raw string early.
// An entry may refer to `helixStore`, which the test below provides.
const View kViews[] = {
    {"section-card", {420, 220}, R"(
SectionCard {
    width: 388
    title: "Neon Parameters"
    icon: "sparkles"
    accessory: [ Text { text: "Reset"; color: Appearance.ink(0.6, 0.6); font.pixelSize: 12 } ]
    OptionTitle { title: "Hover Glow"; infoText: "How strongly the lines glow under the pointer." }
    OptionTitle { title: "Line Brightness"; trailingSymbol: "sun.max" }
    OptionTitle { title: "Breeze Power" }
})"},
    {"option-title", {260, 60}, R"(
OptionTitle { title: "Drop Length"; infoText: "Length of each rain drop." })"},
    {"slider-row", {280, 220}, R"(
SliderRow {
    width: 248
    label: "Master Intensity"
    minimum: 0; maximum: 1; format: "%.2f"
    value: 0.35
    infoText: "Overall strength of the effect."
    // Shows the message of a refused entry.
    Component.onCompleted: { model.editInput("abc"); model.commitInput() }
})"},
    {"mini-vertical-scale", {120, 120}, R"(
MiniVerticalScale { current: 108; minimum: 36; maximum: 180; format: "%.0f"; accent: "#61c7f7" })"},
    {"weather-effect-disclosure", {380, 300}, R"(
Column { width: 348; spacing: 10
    WeatherEffectDisclosure {
        width: parent.width
        title: "Rain"; icon: "cloud.rain"; effectEnabled: true; expanded: true
        content: Component { SliderRow { width: 300; label: "Rain Rate"; minimum: 0; maximum: 1; value: 0.6 } }
    }
    WeatherEffectDisclosure {
        width: parent.width
        title: "Snow"; icon: "snowflake"; effectEnabled: false; expanded: false; toggleDisabled: true
        content: Component { Item {} }
    }
})"},
    {"info-popover", {340, 200}, R"(
Item { width: 300; height: 160
    InfoButton {
        id: info
        x: 140; y: 130
        helpFor: "Drop Length"
        text: "Length of each rain drop, from a short tick to a long streak. Longer drops read as heavier rain."
    }
    // Opened once the view is in its window.
    Timer { interval: 50; running: true; onTriggered: info.toggle() }
})"},
    {"compact-control-grid", {380, 200}, R"(
CompactControlGrid { width: 348
    Repeater {
        model: ["Glow", "Rate", "Size", "Tint", "Fade", "Wind", "Net"]
        Rectangle {
            implicitWidth: 80; implicitHeight: index == 0 ? 44 : 36
            radius: 8; color: Appearance.surface(0.98, 0.06); border.color: Appearance.ink(0.1, 0.08)
            OptionTitle { anchors.centerIn: parent; title: modelData }
        }
    }
})"},
    {"sun-position-picker", {340, 180}, R"(
SunPositionPicker { width: 308; height: 140; positionX: 0.7; positionY: 0.3 })"},
    {"helix-position-picker", {340, 156}, R"(
HelixPositionPicker { width: 308; height: 116; store: helixStore })"},
    {"helix-rotation-gizmo", {160, 160}, R"(
HelixRotationGizmo { width: 118; height: 118; angle: 0.6 })"},
    {"shortcut-recorder", {320, 130}, R"(
KeyboardShortcutRecorder { width: 288; store: helixStore; statusMessage: "Ctrl+Shift+K is taken by another application."
    Component.onCompleted: { model.startRecording() } })"},
    {"shortcut-recorder-idle", {320, 110}, R"(
KeyboardShortcutRecorder { width: 288; store: helixStore })"},
    {"segmented-controls", {460, 630}, R"(
Column { width: 420; spacing: 10
    Repeater {
        model: [["FrameRateSegmentedControl", "fps48"], ["VideoQualitySegmentedControl", "high"],
                ["VideoScaleSegmentedControl", "fill"], ["TaskbarIconSegmentedControl", "classic"],
                ["GlyphSourceSegmentedControl", "sfSymbol"], ["NetShapeSegmentedControl", "spider"],
                ["MagneticModeSegmentedControl", "realWorld"], ["GlyphShapeWrapControl", "roundedSquare"],
                ["NeonWireStyleSegmentedControl", "dual"], ["AsciiModeSegmentedControl", "random"],
                ["AsciiCharsetModeSegmentedControl", "custom"], ["AsciiCharsetPresetSegmentedControl", "blocks"],
                ["AsciiImageSizingSegmentedControl", "scaleToFit"]]
        SegmentedOptionControl { width: 420; member: modelData[0]; selection: modelData[1] }
    }
})"},
    {"math-function-picker", {400, 400}, R"(
Item { width: 360; height: 360
    MathFunctionPicker {
        id: picker
        selection: "rose"
        Component.onCompleted: model.query = "  "
        Timer { interval: 50; running: true; onTriggered: picker.popup.open() }
    }
})"},
    {"math-expression-field", {320, 150}, R"qml(
Column { width: 280; spacing: 12
    MathExpressionInputField { width: 280; title: "x(t)"; placeholder: "0.72 * sin(3.0 * t)"; text: "0.6 * sin(2.0 * t)" }
    MathExpressionInputField { width: 280; title: "y(t)"; placeholder: "0.52 * cos(5.0 * t)" }
})qml"},
    {"letter-picker", {300, 260}, R"(
Item { width: 260; height: 220
    LetterPickerButton {
        id: picker
        letter: "g"; uppercase: false
        Timer { interval: 50; running: true; onTriggered: picker.popup.open() }
    }
})"},
    {"ticker-font-picker", {340, 500}, R"(
Item { width: 300; height: 460
    TickerFontPicker {
        id: picker
        triggerWidth: 170; selection: "Courier"
        Timer { interval: 50; running: true; onTriggered: picker.popup.open() }
    }
})"},
    {"ticker-separator-picker", {240, 360}, R"(
Item { width: 200; height: 320
    TickerSeparatorPicker {
        id: picker
        triggerWidth: 110; selection: "●"
        Timer { interval: 50; running: true; onTriggered: picker.popup.open() }
    }
})"},
    {"neon-font-picker", {360, 440}, R"(
Item { width: 320; height: 400
    NeonFontPicker {
        id: picker
        selection: "LiberationSerif-Bold"
        Component.onCompleted: model.query = "liberation"
        Timer { interval: 50; running: true; onTriggered: picker.popup.open() }
    }
})"},
    {"ascii-font-picker", {240, 300}, R"(
Item { width: 200; height: 260
    AsciiFontPicker {
        id: picker
        selection: "Courier"
        fonts: ["Menlo", "Monaco", "Courier", "Courier New", "SF Mono", "Andale Mono"]
        Timer { interval: 50; running: true; onTriggered: picker.popup.open() }
    }
})"},
    {"symbol-picker", {400, 380}, R"(
Item { width: 360; height: 340
    SymbolPickerButton {
        id: picker
        selection: "leaf.fill"
        Timer { interval: 50; running: true; onTriggered: picker.popup.open() }
    }
})"},
    {"emoji-picker", {400, 480}, R"(
Item { width: 360; height: 440
    EmojiPickerButton {
        id: picker
        selection: "🌸"
        // Opened once the catalogue has been checked against the font.
        Timer {
            interval: 50; running: true
            onTriggered: picker.palette.model.count > 0 ? picker.palette.open() : restart()
        }
    }
})"},
    {"ticker-direction", {420, 180}, R"(
RowLayout { width: 380
    TickerDirectionControl { Layout.fillWidth: true; isLeftward: true }
    TickerDirectionControl { Layout.fillWidth: true; isLeftward: false }
})"},
};

// One test is made for each entry of `kViews`, so a new control is covered by adding a row to that
// table.
class ControlViews : public ::testing::TestWithParam<View> {};

TEST_P(ControlViews, LoadAndDrawInBothAppearancesWithoutWarnings)
{
    // A new store for each appearance, so what one view does to it never
    // shows in the other.
    std::optional<HelixFixture> helix;
    // The callback prepares each harness it is given. `helix` is declared outside it because the
    // view keeps using the store after the callback has returned; a fixture local to the callback
    // would leave the QML with a dangling pointer.
    halcyonite::testing::expectDrawsInBothAppearances(GetParam(), [&](halcyonite::testing::QmlViewHarness& harness) {
        // Destroys the fixture of the previous appearance, if there is one, and builds a new one
        // in its place.
        helix.emplace();
        // Set for each view, whether or not its QML uses the name. The context gets a bare pointer
        // and does not own the store.
        harness.context()->setContextProperty(QStringLiteral("helixStore"), &helix->store);
    });
}

// The names in the table contain hyphens, which googletest does not accept in a parameter's name,
// so the last argument supplies the test names.
INSTANTIATE_TEST_SUITE_P(Views, ControlViews, ::testing::ValuesIn(kViews), halcyonite::testing::qmlViewTestName);

} // namespace

namespace {

// Seven cells in 316 points make rows of 3, 2 and 2. In the first row a cell is (316 - 2 × 8) / 3
// = 100 wide, so the third starts at 2 × 108 = 216. In the rows of two a cell is (316 - 8) / 2 =
// 154 wide, so the second starts at 162. Rows are 30 high and 8 apart, starting at 0, 38 and 76,
// and the grid ends at 106.
TEST(CompactControlGridView, PlacesRepeatedControlsInRowsOfThreeTwoTwo)
{
    halcyonite::testing::QmlViewHarness harness;
    QQuickItem* grid = harness.show(R"(
CompactControlGrid { width: 316
    Repeater { model: 7; Rectangle { objectName: "cell" + index; implicitWidth: 40; implicitHeight: 30 } }
})",
                                    {340, 200});
    ASSERT_TRUE(grid);
    ASSERT_TRUE(harness.waitForFrame()); // the grid places its cells on its polish
    // Looks a cell up by the object name the Repeater's delegate gives it, counting from 0.
    const auto cell = [&](int i) { return harness.find(("cell" + std::to_string(i)).c_str()); };
    // Cell 6 is the last of the seven, so finding it shows that the Repeater has run to its end
    // before positions are read.
    ASSERT_TRUE(cell(6));
    EXPECT_EQ(cell(0)->width(), 100);
    EXPECT_EQ(cell(2)->x(), 216);
    EXPECT_EQ(cell(3)->y(), 38);
    EXPECT_EQ(cell(3)->width(), 154);
    EXPECT_EQ(cell(6)->x(), 162);
    EXPECT_EQ(cell(6)->y(), 76);
    EXPECT_EQ(grid->implicitHeight(), 106);
}

} // namespace

namespace {

// The sun pad and the helix pad shade from their top-left corner to their
// bottom-right one: the other two corners sit halfway and match each other.
TEST(PadGradients, RunFromCornerToCorner)
{
    // The helix pad is checked in both appearances, the sun pad in the light one.
    const struct Pad {
        const char* body;
        bool dark;
    } pads[] = {
        {"SunPositionPicker { width: 308; height: 140; positionX: 0.7; positionY: 0.3 }", false},
        {"HelixPositionPicker { width: 308; height: 116; store: helixStore }", false},
        {"HelixPositionPicker { width: 308; height: 116; store: helixStore }", true},
    };
    for (const Pad& pad : pads) {
        SCOPED_TRACE(std::string(pad.body) + (pad.dark ? " dark" : " light"));
        // Declared before the harness so that it is destroyed after it: the QML holds a pointer to
        // this store until the harness is gone.
        HelixFixture helix;
        halcyonite::testing::QmlViewHarness harness;
        harness.setDark(pad.dark);
        // Must come before `show`, since the pad's `store: helixStore` is evaluated while the QML
        // loads.
        harness.context()->setContextProperty(QStringLiteral("helixStore"), &helix.store);
        QQuickItem* item = harness.show(pad.body, {340, 180});
        ASSERT_TRUE(item);
        ASSERT_TRUE(harness.waitForFrame());
        const QImage image = harness.grab();
        // Takes a point in the pad's own coordinates to a pixel of the grabbed window. Scene
        // coordinates serve directly as pixel coordinates, which assumes a device pixel ratio of
        // 1.
        const auto at = [&](double x, double y) { return image.pixelColor(item->mapToScene(QPointF(x, y)).toPoint()); };
        // Points on the line from the top-right to the bottom-left corner are
        // halfway: they match. Near the two other corners, the ends.
        const double w = item->width(), h = item->height();
        // The samples stand a tenth of the pad in from each side, so that its edges are not what
        // gets measured.
        const QColor nearStart = at(0.1 * w, 0.1 * h), nearEnd = at(0.9 * w, 0.9 * h);
        // This pair tells the wanted gradient from one whose bands merely stand at right angles to
        // the diagonal. On the 308 by 140 pad such a gradient would be about 0.76 of the way along
        // at the upper right and 0.24 at the lower left, so the two colours would differ.
        const QColor upperRight = at(0.9 * w, 0.1 * h), lowerLeft = at(0.1 * w, 0.9 * h);
        // The largest difference in a single channel: (10, 20, 30) and (12, 20, 25) are 5 apart.
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::max(
                {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        };
        // Two steps of a channel are allowed, as the samples fall on whole pixels and colours are
        // rounded.
        EXPECT_LE(distance(upperRight, lowerLeft), 2)
            << upperRight.name().toStdString() << " and " << lowerLeft.name().toStdString() << " lie halfway";
        // A pad of one flat colour would pass the check above, so the two ends must also differ
        // visibly.
        EXPECT_GE(distance(nearStart, nearEnd), 8);
    }
}

TEST(AppearanceModeView, TheControlsFollowTheStoresAppearance)
{
    // Outlives the harness, whose QML refers to the store as `settings`.
    HelixFixture fixture;
    // Set explicitly, so the first check does not depend on the store's default or on the
    // desktop's own appearance.
    fixture.store.setUiAppearanceMode(halcyonite::UIAppearanceMode::light);
    halcyonite::testing::QmlViewHarness harness;
    harness.context()->setContextProperty(QStringLiteral("settings"), &fixture.store);
    // The change travels from the store to `mode.dark`, through the Binding into
    // `Appearance.dark`, and from there to `shownDark`. That last property exists so the test can
    // read the shared `Appearance` value from the root item.
    QQuickItem* root = harness.show(R"(
Item { width: 100; height: 40
    property bool shownDark: Appearance.dark
    AppearanceMode { id: mode; store: settings }
    Binding { target: Appearance; property: "dark"; value: mode.dark }
})");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->property("shownDark").toBool());
    fixture.store.setUiAppearanceMode(halcyonite::UIAppearanceMode::dark);
    // Read with no turn of the event loop in between, so the whole chain has to update within the
    // setter's call. Delivering the store's change through a queued connection would make this
    // fail.
    EXPECT_TRUE(root->property("shownDark").toBool());
    // Checked last, so that it also covers warnings raised by the switch to dark.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
