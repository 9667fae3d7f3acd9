// A slider row bound to the store's master intensity, driven by real mouse
// and key events on a window: what the user does reaches the store, its
// snapshot and the next uniform block; refused text keeps the old value.

#include "ui/QmlViewHarness.h"

#include "render/DisplayContext.h"
#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/controls/SliderRowModel.h"

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;

// Each test gets its own temporary home, settings file and store, with one slider row shown on a
// window and bound to the store's masterIntensity. Tests send mouse and key events to the window,
// then read the result from the store, the field's text or the row's model.
class SliderRowInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name must be in the context before show() loads the row, whose target: store looks
        // it up.
        harness_.context()->setContextProperty(QStringLiteral("store"), &store_);
        ASSERT_TRUE(harness_.show(R"(
SliderRow {
    width: 260
    label: "Master Intensity"
    minimum: 0; maximum: 1; format: "%.2f"
    target: store; targetProperty: "masterIntensity"
})",
                                  {300, 200}));
        row_ = harness_.root()->property("model").value<halcyonite::ui::SliderRowModel*>();
        ASSERT_TRUE(row_);
        field_ = harness_.find("field");
        scale_ = harness_.find("scale");
        ASSERT_TRUE(field_ && scale_);
    }

    // A QML warning fails a test here even when its own expectations held.
    void TearDown() override { EXPECT_TRUE(harness_.warnings().isEmpty()) << harness_.warningText(); }

    QQuickWindow* window() { return harness_.window(); }

    // Clicks into the field and replaces its text by typing.
    void typeIntoField(const char* text)
    {
        // The click gives the field the focus; Ctrl+A and Backspace then empty it, so the typed
        // characters replace the old text instead of joining it. Nothing is committed here: the
        // caller sends Return.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(field_));
        ASSERT_TRUE(field_->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window(), *c);
    }

    // A point on the scale's vertical middle line, in window coordinates. Fraction 0 is the top
    // edge and the row's maximum, 1 the bottom edge and its minimum, so 0.25 stands for the value
    // 0.75. Fractions outside 0 to 1 give points beyond the scale.
    QPoint scalePoint(double fraction)
    {
        return scale_->mapToScene({scale_->width() / 2, scale_->height() * fraction}).toPoint();
    }

    // The order of these members matters: the settings path is taken from home_, and the store is
    // built on defaults_. Destruction runs backwards, so the harness goes before the store that
    // its row is bound to.
    halcyonite::test::TempHome home_;
    halcyonite::platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString())
                                                 / "settings.plist"};
    halcyonite::SettingsStore store_{defaults_};
    QmlViewHarness harness_;
    // Borrowed pointers into what harness_ shows, set in SetUp; the fixture deletes none of them.
    halcyonite::ui::SliderRowModel* row_ = nullptr;
    QQuickItem* field_ = nullptr;
    QQuickItem* scale_ = nullptr;
};

TEST_F(SliderRowInput, TypedValueReachesTheStoreSnapshotAndUniforms)
{
    typeIntoField("0.25");
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 0.25);
    // Taken after Return, since the snapshot has to hold the committed value; the same snapshot
    // then feeds the uniform fill below.
    const auto snapshot = store_.latestSnapshot();
    EXPECT_FLOAT_EQ(snapshot->masterIntensity, 0.25f);

    halcyonite::UniformFill fill;
    halcyonite::FrameContext frame;
    frame.settings = snapshot;
    halcyonite::DisplayContext display;
    display.frameGlobal = QRectF(0, 0, 640, 360);
    display.visibleFrameGlobal = display.frameGlobal;
    EXPECT_FLOAT_EQ(fill.fill(frame, display).masterIntensity, 0.25f);
    EXPECT_EQ(field_->property("text").toString(), "0.25");
}

TEST_F(SliderRowInput, RefusedTextShowsTheMessageAndKeepsTheValue)
{
    // Read from the store rather than written as a number, so the test holds whatever the default
    // is.
    const double before = store_.masterIntensity();
    typeIntoField("abc");
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), before);
    EXPECT_EQ(row_->validationMessage(), "Enter a valid number.");
    EXPECT_TRUE(harness_.find("validationMessage")->isVisible());
    // Only the value is kept: the refused text stays in the field beside the message.
    EXPECT_EQ(field_->property("text").toString(), "abc");
}

TEST_F(SliderRowInput, ADragWhileTheFieldHasFocusSurvivesLeavingIt)
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(field_));
    ASSERT_TRUE(field_->hasActiveFocus());
    // The field is focused but not edited. Leaving it must not commit this old text, which would
    // undo the drag.
    const QString shown = field_->property("text").toString();
    QTest::mousePress(window(), Qt::LeftButton, {}, scalePoint(0.5));
    QTest::mouseMove(window(), scalePoint(0.25));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, scalePoint(0.25));
    // The drag ends a quarter of the way down, so 1 - 0.25 = 0.75; the tolerance allows for
    // rounding to whole pixels.
    EXPECT_NEAR(store_.masterIntensity(), 0.75, 0.02);
    // The focused field keeps what it showed.
    EXPECT_EQ(field_->property("text").toString(), shown);
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_FALSE(field_->hasActiveFocus());
    EXPECT_NEAR(store_.masterIntensity(), 0.75, 0.02);
    // Once the focus has gone, the field catches up with the store.
    EXPECT_EQ(field_->property("text").toString(), QString::number(store_.masterIntensity(), 'f', 2));
}

TEST_F(SliderRowInput, PlusAtTheUpperBoundStaysThere)
{
    store_.setMasterIntensity(1.0);
    QTest::mouseClick(window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(harness_.find("plusButton")));
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 1.0);
    // One step down from 1.0 gives 0.99, so the refused plus step left nothing over.
    QTest::mouseClick(window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(harness_.find("minusButton")));
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 0.99);
}

TEST_F(SliderRowInput, DraggingTheScaleTopToBottomSweepsTheRange)
{
    // The press alone sets the value, before any move.
    QTest::mousePress(window(), Qt::LeftButton, {}, scalePoint(0));
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 1.0);
    // Each move is checked while the button is still down: at f = 0.3 the store must already hold
    // about 0.7.
    for (double f = 0.1; f <= 1.0; f += 0.1) {
        QTest::mouseMove(window(), scalePoint(f));
        EXPECT_NEAR(store_.masterIntensity(), 1.0 - f, 0.02);
    }
    // Past the bottom pins at the lower bound.
    QTest::mouseMove(window(), scalePoint(1.5));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, scalePoint(1.5));
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 0.0);
    EXPECT_EQ(field_->property("text").toString(), "0.00");
}

TEST_F(SliderRowInput, KeyboardReachesEveryPart)
{
    // Tab order: scale, plus, field, minus.
    scale_->forceActiveFocus();
    // The two steps below add 0.01 each, one by the Up key and one by Space on the plus button, so
    // the starting value must be at most 0.98 or the upper bound would cut them short.
    const double before = store_.masterIntensity();
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_NEAR(store_.masterIntensity(), before + 0.01, 1e-9);
    QTest::keyClick(window(), Qt::Key_Tab);
    QTest::keyClick(window(), Qt::Key_Space);
    EXPECT_NEAR(store_.masterIntensity(), before + 0.02, 1e-9);
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_TRUE(field_->hasActiveFocus());
}

// The scale's keys, as a keyboard user and a screen reader's slider
// commands use them: arrows a hundredth of the range, Page keys a tenth,
// Home and End its ends; never past either end.
TEST_F(SliderRowInput, TheScalesKeysStepPageAndReachItsEnds)
{
    struct Press {
        Qt::Key key;
        double expected;
    };
    // Each expected value builds on the press before it, so the order matters: 0.01 plus a page of
    // 0.1 is 0.11, and 1.0 less a page and a step is 0.89. Home comes first to make the run
    // independent of the stored value.
    const Press presses[] = {
        {Qt::Key_Home, 0.0},  {Qt::Key_Up, 0.01},    {Qt::Key_PageUp, 0.11},
        {Qt::Key_End, 1.0},   {Qt::Key_PageUp, 1.0}, {Qt::Key_PageDown, 0.9},
        {Qt::Key_Down, 0.89}, {Qt::Key_Home, 0.0},   {Qt::Key_PageDown, 0.0},
    };
    scale_->forceActiveFocus();
    for (const Press& press : presses) {
        QTest::keyClick(window(), press.key);
        EXPECT_NEAR(store_.masterIntensity(), press.expected, 1e-6) << QTest::toString(press.key);
    }
    // What the accessibility bridge reads as the slider's bounds and step.
    EXPECT_EQ(scale_->property("minimumValue").toDouble(), 0.0);
    EXPECT_EQ(scale_->property("maximumValue").toDouble(), 1.0);
    EXPECT_NEAR(scale_->property("stepSize").toDouble(), 0.01, 1e-9);
}

} // namespace
