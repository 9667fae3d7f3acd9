// The scroll that brings a focused control into sight, and a Flickable
// following the focus that real Tab presses move.

#include "ui/controls/FocusScrollFollower.h"
#include "ui/QmlViewHarness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

namespace halcyonite::ui {
namespace {

TEST(ScrollToShow, ScrollsTheLeastThatShowsTheSpanWithItsMargin)
{
    const struct {
        double start, end;
        double expected;
    } cases[] = {
        {100, 140, 0},      // already in sight
        {16, 484, 0},       // exactly within the margins
        {5, 45, -11},       // above: up until the margin shows
        {-300, -260, -316}, // far above
        {480, 520, 36},     // below: down until the margin shows
        {900, 940, 456},    // far below
        {-50, 700, -66},    // taller than the viewport: its start first
        {300, 800, 284},    // too tall from below: its start first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << "..." << c.end);
        EXPECT_DOUBLE_EQ(scrollToShow(c.start, c.end, 500, 16), c.expected);
    }
}

class FocusScrollFollowerView : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText(); }
    halcyonite::testing::QmlViewHarness harness;
};

TEST_F(FocusScrollFollowerView, TabScrollsTheFocusedFieldIntoSightAndNoFurther)
{
    QQuickItem* root = harness.show(R"(
Flickable {
    id: page
    objectName: "page"
    width: 300; height: 200
    contentHeight: column.height
    clip: true
    FocusScrollFollower { flickable: page }
    Column {
        id: column
        Repeater {
            model: 12
            Rectangle {
                objectName: "stop" + index
                width: 280; height: 40
                activeFocusOnTab: true
            }
        }
    }
})",
                                    {332, 232});
    ASSERT_TRUE(root);
    QQuickItem* first = harness.find("stop0");
    ASSERT_TRUE(first);
    first->forceActiveFocus();
    for (int i = 1; i < 12; ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        QQuickItem* focused = harness.window()->activeFocusItem();
        ASSERT_EQ(focused->objectName(), QString("stop%1").arg(i));
        const QRectF shown = focused->mapRectToItem(root, QRectF(0, 0, focused->width(), focused->height()));
        EXPECT_GE(shown.top(), 0) << i;
        EXPECT_LE(shown.bottom(), 200) << i;
    }
    EXPECT_DOUBLE_EQ(root->property("contentY").toDouble(), 280) << "the last row at the bottom, none beyond";
    // Back round to the top.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    EXPECT_EQ(harness.window()->activeFocusItem(), first);
    EXPECT_DOUBLE_EQ(root->property("contentY").toDouble(), 0);
}

// A press on a control half out of sight leaves the page where it is: the
// pointer stays over what it pressed.
TEST_F(FocusScrollFollowerView, FocusTakenByAPressDoesNotScroll)
{
    QQuickItem* root = harness.show(R"(
Flickable {
    id: page
    width: 300; height: 200
    contentHeight: 600
    clip: true
    FocusScrollFollower { flickable: page }
    TextInput { objectName: "field"; y: 180; width: 280; height: 40; text: "x" }
})",
                                    {332, 232});
    ASSERT_TRUE(root);
    QQuickItem* field = harness.find("field");
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, field->mapToScene({20, 5}).toPoint());
    ASSERT_TRUE(field->hasActiveFocus());
    EXPECT_DOUBLE_EQ(root->property("contentY").toDouble(), 0);
}

// Shift+Tab from a button inside a card out to the card, which reaches
// above the page's top: a move of the person's, so the card comes into sight.
TEST_F(FocusScrollFollowerView, ShiftTabOutToTheEnclosingControlShowsIt)
{
    QQuickItem* root = harness.show(R"(
Flickable {
    id: page
    width: 300; height: 200
    contentHeight: 900
    clip: true
    FocusScrollFollower { flickable: page }
    Rectangle {
        objectName: "card"
        y: 300; width: 280; height: 200
        activeFocusOnTab: true
        Rectangle { objectName: "button"; y: 160; width: 80; height: 40; activeFocusOnTab: true }
    }
})",
                                    {332, 232});
    ASSERT_TRUE(root);
    harness.find("button")->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_DOUBLE_EQ(root->property("contentY").toDouble(), 316) << "the button at the bottom, the card's top out of sight";
    QTest::keyClick(harness.window(), Qt::Key_Backtab);
    ASSERT_EQ(harness.window()->activeFocusItem(), harness.find("card"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("contentY").toDouble() == 284; }, 10000))
        << "the card's top not shown: " << root->property("contentY").toDouble();
}

// The focused control goes away while the page is scrolled down (a model
// drops its row, as a panel's rows do when a choice hides one): the focus
// falls back to the scope that held it, and the page stays where it was. It
// scrolled to the top of that scope, a whole section tall.
TEST_F(FocusScrollFollowerView, FocusFallingBackFromAControlThatWentAwayDoesNotScroll)
{
    QQuickItem* root = harness.show(R"(
Flickable {
    id: page
    width: 300; height: 200
    contentHeight: section.height
    clip: true
    FocusScrollFollower { flickable: page }
    Loader {
        id: section
        objectName: "section"
        width: 280
        focus: true
        sourceComponent: Column {
            Rectangle { width: 280; height: 400 }
            Repeater {
                objectName: "rows"
                model: 2
                Rectangle { objectName: "row" + index; width: 280; height: 40; activeFocusOnTab: true }
            }
            Rectangle { width: 280; height: 400 }
        }
    }
})",
                                    {332, 232});
    ASSERT_TRUE(root);
    QPointer<QQuickItem> control = harness.find("row1");
    ASSERT_TRUE(control);
    control->forceActiveFocus(Qt::TabFocusReason);
    const double shown = root->property("contentY").toDouble();
    ASSERT_GT(shown, 200) << "the control brought into sight, the page scrolled down";
    harness.find("rows")->setProperty("model", 1);
    ASSERT_TRUE(!control || !control->hasActiveFocus()) << "the control kept the focus";
    ASSERT_TRUE(harness.find("section")->hasActiveFocus()) << "the focus left the section";
    QCoreApplication::sendPostedEvents(); // what the change left to do after it
    EXPECT_DOUBLE_EQ(root->property("contentY").toDouble(), shown) << "the page moved";
}

} // namespace
} // namespace halcyonite::ui
