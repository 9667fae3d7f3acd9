// The sideways scrollers on a real window under the test X server, inside a
// vertical page as the main window has them: dragged and wheeled with real
// input events, paged by command, and driven by a bound offset.

#include "ui/QmlViewHarness.h"

#include "ui/controls/CardScrollController.h"
#include "ui/controls/HorizontalStripController.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::CardScrollController;
using halcyonite::ui::HorizontalStripController;

// Six 150-point cards 10 apart (950 points) in a 400-point strip: 550 to
// scroll. Each card counts its clicks and takes the focus by Tab; the page
// shows chevrons as the strip's metrics say.
const char* const kStripPage = R"(
Flickable {
    objectName: "page"; width: 400; height: 300; contentWidth: width; contentHeight: 900; clip: true
    readonly property bool showsChevrons: strip.metrics.showsPaging
    readonly property bool canPageForward: strip.metrics.canPageForward
    HorizontalDragScrollView {
        id: strip
        objectName: "strip"; y: 40; width: 400; height: 120
        scrollDelta: 272
        Row {
            spacing: 10
            Repeater {
                model: 6
                Rectangle {
                    objectName: "face" + index
                    width: 150; height: 120; color: index % 2 ? "#8bd2ec" : "#f29b9b"
                    activeFocusOnTab: true
                    MouseArea { objectName: "card" + index; anchors.fill: parent; property int clicks: 0; onClicked: clicks++ }
                }
            }
        }
    }
})";

struct StripPage {
    QmlViewHarness harness;
    QQuickItem* page = nullptr;
    HorizontalStripController* strip = nullptr;

    StripPage()
    {
        page = harness.show(kStripPage, {432, 332});
        if (page)
            strip = qobject_cast<HorizontalStripController*>(harness.find("strip"));
    }

    QWindow* window() { return harness.window(); }
    QPoint inStrip(double x) { return strip->mapToScene({x, 60}).toPoint(); }
    int clicks(int card)
    {
        return harness.find(qPrintable(QStringLiteral("card%1").arg(card)))->property("clicks").toInt();
    }
    double pageY() { return page->property("contentY").toDouble(); }

    void drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(window(), button, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window(), from + (to - from) * step / 10, 5);
        QTest::mouseRelease(window(), button, {}, to, 5);
    }

    // A wheel event at a point of the strip, sent to the window as the
    // system would; a notch is 120 eighths of a degree.
    void wheel(QPoint angleDelta)
    {
        const QPoint at = inStrip(200);
        QWheelEvent event(at, window()->mapToGlobal(at), {}, angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window(), &event);
    }
};

TEST(DragScrollView, PrimaryButtonDragMovesTheStripAndIsNoClick)
{
    StripPage p;
    ASSERT_TRUE(p.strip);
    // Starting on a card: the card loses the press to the drag.
    p.drag(Qt::LeftButton, p.inStrip(300), p.inStrip(100));
    EXPECT_EQ(p.strip->position(), 200);
    EXPECT_EQ(p.clicks(1), 0);
    EXPECT_EQ(p.pageY(), 0);
    // No momentum after the release: a fling would have moved it within
    // this time and a frame drawn after it (a fixed time, as it proves that
    // nothing happens; the frame, as a loaded machine may draw none in it).
    QTest::qWait(100);
    ASSERT_TRUE(p.harness.waitForFrame());
    EXPECT_EQ(p.strip->position(), 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.strip->metrics().offset == 200; }, 5000));

    // Dragging right, far past the start, stops at it.
    p.drag(Qt::LeftButton, p.inStrip(50), p.inStrip(390));
    EXPECT_EQ(p.strip->position(), 0);

    // A press that does not move is still the card's click.
    QTest::mouseClick(p.window(), Qt::LeftButton, {}, p.inStrip(75));
    EXPECT_EQ(p.clicks(0), 1);
    EXPECT_TRUE(p.harness.warnings().isEmpty()) << p.harness.warningText();
}

TEST(DragScrollView, OtherButtonsDoNotDrag)
{
    StripPage p;
    ASSERT_TRUE(p.strip);
    p.drag(Qt::RightButton, p.inStrip(300), p.inStrip(100));
    p.drag(Qt::MiddleButton, p.inStrip(300), p.inStrip(100));
    EXPECT_EQ(p.strip->position(), 0);
}

TEST(DragScrollView, SidewaysWheelMovesTheStripAndUpDownMovesThePage)
{
    StripPage p;
    ASSERT_TRUE(p.strip);
    p.wheel({-120, 0});
    EXPECT_GT(p.strip->position(), 0);
    EXPECT_EQ(p.pageY(), 0);

    const double x = p.strip->position();
    p.wheel({0, -120});
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.pageY() > 0; }, 5000));
    // A diagonal that is mostly up or down is the page's too.
    p.wheel({-60, -120});
    EXPECT_EQ(p.strip->position(), x);
}

TEST(DragScrollView, EachPagingCommandLandsAStepFurtherUpToTheEnd)
{
    StripPage p;
    ASSERT_TRUE(p.strip);
    for (const double lands : {272.0, 544.0, 550.0}) {
        p.strip->setScrollCommandID(p.strip->scrollCommandID() + 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.strip->isAnimating(); }, 5000));
        EXPECT_EQ(p.strip->position(), lands);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.strip->metrics().offset == 550; }, 5000));
    EXPECT_FALSE(p.strip->metrics().canPageForward());
    EXPECT_TRUE(p.strip->metrics().canPageBack());
    // What the page binds to.
    EXPECT_TRUE(p.page->property("showsChevrons").toBool());
    EXPECT_FALSE(p.page->property("canPageForward").toBool());
    EXPECT_TRUE(p.harness.warnings().isEmpty()) << p.harness.warningText();
}

TEST(DragScrollView, ACardReachedByTabIsScrolledIntoView)
{
    StripPage p;
    ASSERT_TRUE(p.strip);
    p.harness.find("face0")->forceActiveFocus();
    for (int card = 1; card <= 5; ++card) {
        QTest::keyClick(p.window(), Qt::Key_Tab);
        QQuickItem* face = p.harness.find(qPrintable(QStringLiteral("face%1").arg(card)));
        ASSERT_TRUE(face->hasActiveFocus()) << card;
        const QRectF shown = face->mapRectToItem(p.strip, face->boundingRect());
        EXPECT_GE(shown.left(), 0) << card;
        EXPECT_LE(shown.right(), p.strip->width()) << card;
    }
    EXPECT_EQ(p.strip->position(), 550);
    // Back to the first: the strip follows to the start.
    for (int card = 4; card >= 0; --card)
        QTest::keyClick(p.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(p.harness.find("face0")->hasActiveFocus());
    EXPECT_EQ(p.strip->position(), 0);
}

TEST(DragScrollView, AStripOverflowingByAPointDragsByAPointOnly)
{
    QmlViewHarness harness;
    QQuickItem* strip = harness.show(R"(
HorizontalDragScrollView {
    width: 300; height: 60
    Rectangle { implicitWidth: 301; implicitHeight: 60; color: "#8bd2ec" }
})",
                                     {332, 92});
    ASSERT_TRUE(strip);
    auto* controller = qobject_cast<HorizontalStripController*>(strip);
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, strip->mapToScene({250, 30}).toPoint());
    for (int x = 240; x >= 50; x -= 20)
        QTest::mouseMove(harness.window(), strip->mapToScene({double(x), 30}).toPoint(), 5);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, strip->mapToScene({50, 30}).toPoint());
    EXPECT_EQ(controller->position(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->metrics().offset == 1; }, 5000));
    EXPECT_FALSE(controller->metrics().showsPaging());
}

// The carousel bound two-way to its owner's three values, as the main
// window binds it: 8 cards of 120 in 400 points, 560 to scroll.
TEST(CardScrollView, FollowsItsOwnersOffsetAndReportsTheUsersScrolling)
{
    QmlViewHarness harness;
    QQuickItem* owner = harness.show(R"(
Item {
    width: 400; height: 120
    property real cardOffset: 0
    property real cardContent: 0
    property real cardViewport: 0
    CardScrollView {
        objectName: "carousel"; width: 400; height: 120
        offset: parent.cardOffset
        onOffsetChanged: parent.cardOffset = offset
        onContentWidthChanged: parent.cardContent = contentWidth
        onViewportWidthChanged: parent.cardViewport = viewportWidth
        Row { Repeater { model: 8; Rectangle { width: 120; height: 120; color: index % 2 ? "#8bd2ec" : "#f29b9b" } } }
    }
})",
                                     {432, 152});
    ASSERT_TRUE(owner);
    auto* carousel = qobject_cast<CardScrollController*>(harness.find("carousel"));
    ASSERT_TRUE(carousel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->property("cardContent").toDouble() == 960; }, 5000));
    EXPECT_EQ(owner->property("cardViewport").toDouble(), 400);

    // The owner pages past the end: the carousel stops at it, and says so.
    owner->setProperty("cardOffset", 900);
    EXPECT_TRUE(carousel->isAnimating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !carousel->isAnimating(); }, 5000));
    EXPECT_EQ(carousel->position(), 560);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->property("cardOffset").toDouble() == 560; }, 5000));

    // The user scrolls back with the wheel: reported, not animated.
    const QPoint at = carousel->mapToScene({200, 60}).toPoint();
    QWheelEvent wheel(at, harness.window()->mapToGlobal(at), {}, {120, 0}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(harness.window(), &wheel);
    const double scrolled = carousel->position();
    EXPECT_LT(scrolled, 560);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->property("cardOffset").toDouble() == scrolled; }, 5000));
    EXPECT_FALSE(carousel->isAnimating());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
