// The scroll that brings a focused control into sight, and a Flickable
// following the focus that real Tab presses move.

#include "ui/controls/FocusScrollFollower.h"
#include "ui/QmlViewHarness.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace halcyonite::ui
