// Every slider and dial as a screen reader and a keyboard meet it: the
// bounds and value the accessibility bridge reads, a value set through the
// bridge's Value interface and its Increase and Decrease actions, and the
// arrow, Page, Home and End keys all reach the owner's setting (never only
// the marker), and the control then shows what was stored. The rule of the
// steps is RangeSteps'.

#include "ui/QmlViewHarness.h"

#include "ui/controls/RangeSteps.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>

#include <gtest/gtest.h>

#include <numbers>
#include <ostream>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::Range;
using halcyonite::ui::rangeKeyed;
using halcyonite::ui::rangeShown;
using halcyonite::ui::rangeStepped;

constexpr Range kSlider{0, 3, 0.03, 0.3, false};
constexpr Range kDial{0, 360, 1, 15, true};

// What a reader says after a control's number: its unit in words, or
// nothing for a bare number (which a reader would otherwise hear twice).
TEST(RangeSteps, TheUnitInWordsAndNothingForABareNumber)
{
    const struct {
        const char* shown;
        const char* words;
    } cases[] = {
        {"1.00", ""},        {"-12", ""},         {"85\u00B0", "degrees"}, {"50%", "percent"},
        {"0.35 rad", "radians"}, {"2.5x", "times"}, {"1.2s", "seconds"},   {"12.0pt", "points"},
        {"-3\u00B0C", "degrees Celsius"}, {"4 furlongs", "furlongs"}, {"", ""}, {"Off", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(halcyonite::ui::rangeUnitWords(QString::fromUtf8(c.shown)).toStdString(), c.words) << c.shown;
}

TEST(RangeSteps, KeysStepPageAndReachTheEnds)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        double from;
        Range range;
        double to;
    };
    const Case cases[] = {
        {"up a step", Qt::Key_Up, {}, 1.5, kSlider, 1.53},
        {"right a step", Qt::Key_Right, {}, 1.5, kSlider, 1.53},
        {"down a step", Qt::Key_Down, {}, 1.5, kSlider, 1.47},
        {"left a step", Qt::Key_Left, {}, 1.5, kSlider, 1.47},
        {"page up", Qt::Key_PageUp, {}, 1.5, kSlider, 1.8},
        {"page down", Qt::Key_PageDown, {}, 1.5, kSlider, 1.2},
        {"shift arrow a page", Qt::Key_Up, Qt::ShiftModifier, 1.5, kSlider, 1.8},
        {"home", Qt::Key_Home, {}, 1.5, kSlider, 0},
        {"end", Qt::Key_End, {}, 1.5, kSlider, 3},
        {"never past the top", Qt::Key_PageUp, {}, 2.9, kSlider, 3},
        {"never below the bottom", Qt::Key_Down, {}, 0.01, kSlider, 0},
        {"a value outside comes in first", Qt::Key_Down, {}, 7, kSlider, 2.97},
        {"a dial turns past 0", Qt::Key_Left, {}, 0, kDial, 359},
        {"and past 360", Qt::Key_PageUp, {}, 350, kDial, 5},
        {"a dial's end is the last step of the turn", Qt::Key_End, {}, 90, kDial, 359},
        {"a dial's home", Qt::Key_Home, {}, 90, kDial, 0},
        {"a dial shows any angle in one turn", Qt::Key_Right, {}, -91, kDial, 270},
    };
    for (const Case& c : cases) {
        const auto to = rangeKeyed(c.key, c.modifiers, c.from, c.range);
        ASSERT_TRUE(to) << c.name;
        EXPECT_NEAR(*to, c.to, 1e-9) << c.name;
    }
    for (const int other : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_A})
        EXPECT_FALSE(rangeKeyed(other, {}, 1, kSlider)) << other;
}

TEST(RangeSteps, TheShownValueIsAlwaysInsideTheRange)
{
    struct Case {
        double value;
        Range range;
        double shown;
    };
    const Case
        cases[] =
            {
                {1.8, kSlider, 1.8},
                {-1, kSlider, 0},
                {9, kSlider, 3},
                {std::nan(""), kSlider, 0},
                {720, kDial, 0},
                {-90, kDial, 270},
                {360, kDial, 0},
                {359.5, kDial, 359.5},
                {1, {2, 2, 0, 0, false}, 2}, // no span: the one bound
            };
    for (const Case& c : cases)
        EXPECT_NEAR(rangeShown(c.value, c.range), c.shown, 1e-9) << c.value;
    EXPECT_NEAR(rangeStepped(1.5, -2, kSlider), 1.44, 1e-9);
    EXPECT_NEAR(rangeStepped(359.5, 1, kDial), 0.5, 1e-9);
}

// A control gets its bounds one at a time: a lower bound of 36 can come while
// the upper is still the default 1. Nothing moves in such a range, so a
// stored value is never clamped to a bound about to change.
TEST(RangeSteps, ARangeNotYetSetMovesNothing)
{
    for (const Range& unset : {Range{36, 1, 0.5, 5, false}, Range{0.1, 0.1, 0.01, 0.1, false}, Range{1, 1, 1, 15, true}}) {
        for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End})
            EXPECT_FALSE(rangeKeyed(key, {}, 0.75, unset)) << unset.lower << ".." << unset.upper << " key " << key;
        EXPECT_EQ(rangeStepped(0.75, 1, unset), 0.75) << unset.lower << ".." << unset.upper;
    }
}

// A panel's row whose lower bound arrives before its upper: a reader's value,
// its Increase and the keys in that moment leave the setting alone, and once
// both bounds are in they reach it again.
TEST(RangeSteps, ASliderRowWhoseRangeIsStillBeingSetLeavesTheSettingAlone)
{
    QAccessible::setActive(true);
    QmlViewHarness harness;
    QQuickItem* owner = harness.show(R"(
Item { id: owner; property real stored: 0.75; property real lower: 0; property real upper: 1
    SliderRow { width: 260; label: "Font Size"; minimum: owner.lower; maximum: owner.upper; format: "%.2f"
                target: owner; targetProperty: "stored" } })",
                                     {320, 120});
    ASSERT_TRUE(owner);
    QQuickItem* control = harness.find("scale");
    ASSERT_TRUE(control);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(heard && heard->valueInterface() && heard->actionInterface());
    const auto stored = [&] { return owner->property("stored").toDouble(); };

    owner->setProperty("lower", 36); // the upper bound has not come yet
    heard->valueInterface()->setCurrentValue(50);
    EXPECT_EQ(stored(), 0.75) << "a reader's value";
    heard->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(stored(), 0.75) << "Increase";
    control->forceActiveFocus();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(harness.window(), key);
    EXPECT_EQ(stored(), 0.75) << "the keys";

    owner->setProperty("upper", 72);
    heard->valueInterface()->setCurrentValue(50);
    EXPECT_NEAR(stored(), 50, 1e-9) << "once set, the range takes a reader's value";
    QAccessible::setActive(false);
}

// One control of the family, in an owner that keeps its setting in `stored`
// and writes it only from the control's signal, as the panels do.
struct Control {
    const char* name;
    const char* qml;
    // The item a screen reader meets.
    const char* reader;
    double lower, upper;
    // What it reads at the start (stored 1.8, or 1.8 radians, or 35°).
    double shownAtStart;
    // A value a reader sets, and what the owner then stores.
    double readerValue, storedAfter;
    // Where End and Home take the setting.
    double storedAtEnd, storedAtHome;
    // What a reader hears after the number (the bridge's Value interface
    // carries numbers only): the unit in words, never the value again.
    const char* heardAfter;
};

constexpr double kPi = std::numbers::pi;

const Control kControls[] = {
    {"a slider row's scale", R"(
Item { id: owner; property real stored: 1.8
    SliderRow { width: 260; label: "Behavior Intensity"; minimum: 0; maximum: 3; format: "%.2fx"
                target: owner; targetProperty: "stored" } })",
     "scale", 0, 3, 1.8, 0.5, 0.5, 3, 0, "times"},
    {"a fader", R"(
Item { id: owner; property real stored: 1.8; width: 100; height: 140
    VerticalIntensityControl { objectName: "fader"; minimum: 0; maximum: 3; current: owner.stored
                               accessibleName: "Wind Speed"; valueText: current.toFixed(2) + " m/s"
                               onMoved: v => owner.stored = v } })",
     "fader", 0, 3, 1.8, 0.5, 0.5, 3, 0, "metres per second"},
    {"the rotation dial", R"(
Item { id: owner; property real stored: 1.8; width: 130; height: 130
    HelixRotationGizmo { objectName: "gizmo"; width: 118; height: 118; angle: owner.stored
                         onRotated: a => owner.stored = a } })",
     "gizmo", 0, 360, 1.8 * 180 / kPi, 270, -kPi / 2, -kPi / 36, 0, "degrees"},
    {"the direction dial", R"(
Item { id: owner; property real stored: 35; width: 130; height: 130
    WindDirectionKnob { knobSize: 116; degrees: owner.stored; onMoved: d => owner.stored = d } })",
     "dial", 0, 360, 35, 200, 200, 359, 0, "degrees"},
};

void PrintTo(const Control& c, std::ostream* os)
{
    *os << c.name;
}

class RangeControls : public ::testing::TestWithParam<Control> {
protected:
    void SetUp() override { QAccessible::setActive(true); }
    void TearDown() override { QAccessible::setActive(false); }
};

TEST_P(RangeControls, AReaderAndTheKeysReachTheSetting)
{
    const Control& c = GetParam();
    QmlViewHarness harness;
    QQuickItem* owner = harness.show(c.qml, {320, 260});
    ASSERT_TRUE(owner);
    QQuickItem* control = harness.find(c.reader);
    ASSERT_TRUE(control);
    const auto stored = [&] { return owner->property("stored").toDouble(); };

    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(heard);
    QAccessibleValueInterface* value = heard->valueInterface();
    ASSERT_TRUE(value) << "a slider or a dial has a value";
    const double lower = value->minimumValue().toDouble();
    const double upper = value->maximumValue().toDouble();
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_LT(lower, upper);
    EXPECT_NEAR(value->currentValue().toDouble(), c.shownAtStart, 1e-4);
    EXPECT_GT(value->minimumStepSize().toDouble(), 0);

    // A value set through the bridge reaches the setting, and the control
    // then reads what was stored.
    value->setCurrentValue(c.readerValue);
    EXPECT_NEAR(stored(), c.storedAfter, 1e-4) << "the reader's value reaches the setting";
    EXPECT_NEAR(value->currentValue().toDouble(), c.readerValue, 1e-4);
    // Where a reader is: on the control. What it says after the number is
    // the unit, the same at the next value (no change to announce).
    control->forceActiveFocus();
    EXPECT_EQ(heard->text(QAccessible::Description), QString::fromUtf8(c.heardAfter));
    QTest::keyClick(harness.window(), Qt::Key_Up);
    EXPECT_EQ(heard->text(QAccessible::Description), QString::fromUtf8(c.heardAfter)) << "after a step";
    value->setCurrentValue(c.readerValue);
    if (QQuickItem* field = harness.find("field")) {
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("0.50")) << "the field shows it too";
    }
    // The owner's later writes still show: the control follows its setting.
    owner->setProperty("stored", c.storedAtHome);
    EXPECT_NEAR(value->currentValue().toDouble(), c.lower, 1e-4);
    owner->setProperty("stored", c.storedAfter);

    // Increase and Decrease: one step each way, through the setting.
    QAccessibleActionInterface* actions = heard->actionInterface();
    ASSERT_TRUE(actions);
    const double step = value->minimumStepSize().toDouble();
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(value->currentValue().toDouble(), c.readerValue + step, 1e-4);
    EXPECT_NE(stored(), c.storedAfter) << "Increase reaches the setting";
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_NEAR(value->currentValue().toDouble(), c.readerValue, 1e-4);
    EXPECT_NEAR(stored(), c.storedAfter, 1e-4) << "Decrease reaches the setting";

    // The keys.
    control->forceActiveFocus();
    ASSERT_TRUE(control->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_End);
    EXPECT_NEAR(stored(), c.storedAtEnd, 1e-4) << "End";
    QTest::keyClick(harness.window(), Qt::Key_Home);
    EXPECT_NEAR(stored(), c.storedAtHome, 1e-4) << "Home";
    QTest::keyClick(harness.window(), Qt::Key_PageUp);
    const double paged = value->currentValue().toDouble();
    EXPECT_GT(paged, c.lower + step) << "Page Up moves more than a step";
    QTest::keyClick(harness.window(), Qt::Key_PageDown);
    EXPECT_NEAR(value->currentValue().toDouble(), c.lower, 1e-4) << "Page Down";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

INSTANTIATE_TEST_SUITE_P(Family, RangeControls, ::testing::ValuesIn(kControls),
                         [](const auto& param) { return std::to_string(param.index); });

} // namespace
