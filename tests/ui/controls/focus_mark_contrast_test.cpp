// The keyboard's mark on every kind of focusable control must stand out:
// each control is drawn in a real window, unfocused and then focused, in
// the light and the dark appearance, and its mark measured as
// FocusMarkMeasure.h says (3:1 against its fill and its surround). Prints
// the table of what was measured. The theme bar's icons and the theme cards
// are measured in the main window's view test, over their real covers.

#include "ui/FocusMarkMeasure.h"
#include "ui/QmlViewHarness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using halcyonite::testing::measureFocusMark;
using halcyonite::testing::QmlViewHarness;

struct Case {
    const char* name;
    // The view; `focus` is the item given the focus, `bounds` the one the
    // mark is around (the focused item's parent when null).
    const char* qml;
    const char* focus;
    const char* bounds;
};

const Case kCases[] = {
    {"a button", R"(
Item { width: 200; height: 80
       StepButton { objectName: "control"; x: 40; y: 20; width: 80; symbol: "plus" } })",
     "control", "control"},
    {"a chosen radio segment", R"(
Item { width: 220; height: 80
       PressableRadio { objectName: "control"; x: 40; y: 20; width: 100; height: 32; text: "Left"; checked: true
                        background: Rectangle { radius: 8; color: Appearance.accent } } })",
     "control", "control"},
    {"a switch", R"(
Item { width: 200; height: 80
       PillToggle { objectName: "control"; x: 40; y: 20; isOn: true } })",
     "control", "control"},
    {"a page tab", R"(
Item { width: 220; height: 80
       PressableTab { objectName: "control"; x: 40; y: 20; width: 110; height: 30; text: "Wallpapers"; selected: true
                      background: Rectangle { radius: 7; color: Appearance.hoverFill } } })",
     "control", "control"},
    {"a text field", R"(
Item { width: 260; height: 80
       CompactTextInput { objectName: "plate"; x: 30; y: 20; width: 180; placeholder: "Scene Name"; text: "Harbour Dawn" } })",
     "textInput", "plate"},
    {"a slider row's number field", R"(
SliderRow { width: 260; label: "Density"; minimum: 0; maximum: 1; format: "%.2f"; value: 0.4 })",
     "field", nullptr},
    {"a slider row's scale", R"(
SliderRow { width: 260; label: "Density"; minimum: 0; maximum: 1; format: "%.2f"; value: 0.4 })",
     "scale", "scale"},
    {"a fader", R"(
Item { width: 120; height: 170
       VerticalIntensityControl { objectName: "control"; x: 38; y: 20; width: 44; height: 120
                                  minimum: 0; maximum: 3; current: 1.2 } })",
     "control", "control"},
    {"an inline number field", R"(
Item { width: 200; height: 80
       WeatherInlineNumericField { objectName: "plate"; x: 30; y: 20; minimum: 0; maximum: 3; value: 1.2 } })",
     "field", "plate"},
    {"the rotation dial", R"(
Item { width: 170; height: 170
       HelixRotationGizmo { objectName: "control"; x: 26; y: 26; width: 118; height: 118; angle: 0.6 } })",
     "control", "control"},
    {"the direction dial", R"(
Item { width: 170; height: 170
       WindDirectionKnob { x: 26; y: 26; knobSize: 116; degrees: 35 } })",
     "dial", "dial"},
    {"a picker's search field", R"(
Item { width: 240; height: 80
       PickerSearchField { objectName: "control"; x: 30; y: 20; width: 170; placeholderText: "Search" } })",
     "control", "control"},
    {"the ticker's chosen direction", R"(
TickerDirectionControl { isLeftward: true })",
     "directionLeft", "directionLeft"},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class FocusMarkContrast : public ::testing::TestWithParam<Case> {};

TEST_P(FocusMarkContrast, StandsOutFromTheFillAndTheSurround)
{
    const Case& c = GetParam();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QmlViewHarness harness;
        harness.setDark(dark);
        ASSERT_TRUE(harness.show(c.qml, {360, 260}));
        QQuickItem* focus = harness.find(c.focus);
        ASSERT_TRUE(focus) << c.focus;
        QQuickItem* bounds = c.bounds ? harness.find(c.bounds) : focus->parentItem();
        ASSERT_TRUE(bounds);
        const auto mark = measureFocusMark(harness.window(), focus, bounds);
        mark.print(c.name, dark);
        ASSERT_GT(mark.needed, 0) << "no picture";
        EXPECT_TRUE(mark.standsOut()) << c.name;
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusMarkContrast, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::to_string(param.index); });

// What the measure refuses and what it takes, on plain fixtures: a faint
// mark (the pale blue edge that once marked the fields and sliders, 1.9:1
// on white) is refused however it is placed; a one-colour ring as dark as
// the fill it touches is refused; the shared two-tone ring round the same
// near-black face (a dark cover's edge) stands out, its white inner ring
// parting the black one from the face.
struct Fixture {
    const char* name;
    const char* qml;
    bool dark;
    bool standsOut;
};

const char* const kFaintEdge = R"(
Item { width: 260; height: 80
       Rectangle { objectName: "control"; x: 30; y: 20; width: 180; height: 28; radius: 6; color: "white"
                   border.width: activeFocus ? 2 : 0; border.color: "#61c7f7" } })";
const char* const kFaintRingApart = R"(
Item { width: 260; height: 80
       Rectangle { objectName: "control"; x: 30; y: 20; width: 180; height: 28; radius: 6; color: "white"
                   Rectangle { anchors.fill: parent; anchors.margins: -4; radius: 10; color: "transparent"
                               visible: parent.activeFocus; border.width: 2; border.color: "#61c7f7" } } })";
const char* const kOneColourRingOnDark = R"(
Item { width: 260; height: 120
       Rectangle { objectName: "control"; x: 30; y: 20; width: 180; height: 72; radius: 12; color: "#101014"
                   Rectangle { anchors.fill: parent; anchors.margins: -2; radius: 14; color: "transparent"
                               visible: parent.activeFocus; border.width: 2; border.color: "black" } } })";
const char* const kTwoToneRingOnDark = R"(
Item { width: 260; height: 120
       Rectangle { objectName: "control"; x: 30; y: 20; width: 180; height: 72; radius: 12; color: "#101014"
                   FocusRing {} } })";

const Fixture kFixtures[] = {
    {"the old faint edge", kFaintEdge, false, false},
    {"the old faint edge", kFaintEdge, true, false},
    {"a faint ring apart from the field", kFaintRingApart, false, false},
    {"a black ring on a near-black face", kOneColourRingOnDark, false, false},
    {"the two-tone ring on a near-black face", kTwoToneRingOnDark, false, true},
    {"the two-tone ring on a near-black face", kTwoToneRingOnDark, true, true},
};

TEST(FocusMarkJudgement, RefusesFaintOrUnpartedMarksAndTakesTheTwoToneRing)
{
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(std::string(f.name) + (f.dark ? " dark" : " light"));
        QmlViewHarness harness;
        harness.setDark(f.dark);
        ASSERT_TRUE(harness.show(f.qml, {360, 260}));
        QQuickItem* control = harness.find("control");
        ASSERT_TRUE(control);
        const auto mark = measureFocusMark(harness.window(), control, control);
        mark.print(f.name, f.dark);
        ASSERT_GT(mark.needed, 0) << "no picture";
        EXPECT_EQ(mark.standsOut(), f.standsOut);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

} // namespace
