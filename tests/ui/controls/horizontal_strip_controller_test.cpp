// The drag scroller's rules without a window: clamping, the wheel rule, the
// chevron helpers, when metrics are published, and paging by command.

#include "ScrollSteps.h"

#include "ui/controls/HorizontalStripController.h"
#include "ui/controls/HorizontalStripMetrics.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Pins down how a horizontal scroller turns sizes, wheel steps and commands into an offset, and
// what it reports back. The first tests call the pure rules on plain numbers; the later ones drive
// a real controller through the Strip fixture, which has no window. Position changes at once on a
// wheel step, while the published metrics follow on a later event loop turn, so tests call turn()
// before reading them. Commands animate, so tests wait with settles() before reading the final
// position. The last test builds the control from QML, which needs the plugin imported here.
Q_IMPORT_QML_PLUGIN(Halcyonite_ControlsPlugin)

namespace {

using halcyonite::ui::clampedScrollOffset;
using halcyonite::ui::HorizontalStripController;
using halcyonite::ui::HorizontalStripMetrics;
using halcyonite::ui::stripTakesWheel;

using halcyonite::testing::turn;

// Runs the event loop until the animation ends, and gives false if it is still running after five
// seconds, so callers assert on the result.
bool settles(const HorizontalStripController& strip)
{
    return QTest::qWaitFor([&] { return !strip.isAnimating(); }, 5000);
}

TEST(HorizontalStripRules, OffsetsAreClampedToTheOverflow)
{
    struct Case {
        double x, content, viewport, clamped;
    };
    // The upper limit is content less viewport: 900 in 1000 over 400 stops at 600. Content of 300
    // in 400 would give a limit of -100, and the offset must then be 0, not negative.
    for (const Case& c :
         {Case{-5, 1000, 400, 0}, Case{0, 1000, 400, 0}, Case{250, 1000, 400, 250}, Case{600, 1000, 400, 600},
          Case{900, 1000, 400, 600}, Case{50, 300, 400, 0}, Case{5, 401, 400, 1}})
        EXPECT_EQ(clampedScrollOffset(c.x, c.content, c.viewport), c.clamped) << c.x << " in " << c.content;
}

TEST(HorizontalStripRules, OnlyMostlySidewaysStepsOverAnOverflowScrollTheStrip)
{
    struct Case {
        double overflow, dx, dy;
        bool strip;
    };
    // Both comparisons are strict. A diagonal step of 30 by 30 is left alone while 30 by 29 is
    // taken, and an overflow of exactly 1 counts as none while 1.5 scrolls.
    for (const Case& c :
         {Case{600, -30, 0, true}, Case{600, 30, -29, true}, Case{600, 0, -30, false}, Case{600, -30, 30, false},
          Case{600, 30, -30, false}, Case{600, 10, 40, false}, Case{1, -30, 0, false}, Case{1.5, -30, 0, true},
          Case{0, -30, 0, false}, Case{-100, -30, 0, false}})
        EXPECT_EQ(stripTakesWheel(c.overflow, c.dx, c.dy), c.strip)
            << "overflow " << c.overflow << " step " << c.dx << "," << c.dy;
}

TEST(HorizontalStripRules, ChevronsFollowTheOffset)
{
    struct Case {
        double offset;
        bool back, forward;
    };
    // 1000 in 400: 600 to scroll.
    for (const Case& c : {Case{0, false, true}, Case{1, false, true}, Case{1.5, true, true}, Case{598, true, true},
                          Case{599, true, false}, Case{600, true, false}}) {
        // One point of slack applies at either end: offset 1 still counts as the start, and 599 of
        // 600 already counts as the end.
        const HorizontalStripMetrics m{1000, 400, c.offset};
        EXPECT_TRUE(m.showsPaging());
        EXPECT_EQ(m.canPageBack(), c.back) << c.offset;
        EXPECT_EQ(m.canPageForward(), c.forward) << c.offset;
    }
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_FALSE((HorizontalStripMetrics{401, 400, 0}.showsPaging()));
    EXPECT_TRUE((HorizontalStripMetrics{401.5, 400, 0}.showsPaging()));
    // Content that fits: nothing to page either way.
    const HorizontalStripMetrics fits{400, 400, 0};
    EXPECT_FALSE(fits.showsPaging());
    EXPECT_FALSE(fits.canPageBack());
    EXPECT_FALSE(fits.canPageForward());
}

// A controller with one content item, laid out and published once before a test begins. The
// content is declared first so that it outlives the controller, as members are destroyed in
// reverse order.
struct Strip {
    QQuickItem cards;
    HorizontalStripController strip;

    explicit Strip(double contentWidth = 1000, double viewportWidth = 400)
    {
        cards.setImplicitWidth(contentWidth);
        cards.setImplicitHeight(100);
        strip.setSize({viewportWidth, 100});
        strip.setContentItem(&cards);
        turn();
    }

    // Tells whether the strip took the step. A negative dx moves the view towards the end of the
    // content.
    bool wheel(double dx, double dy = 0) { return halcyonite::testing::wheelOver(strip, dx, dy); }

    // The delta goes in first because the change of ID is what starts the step, using the delta
    // held at that moment. Raising the ID lets the same delta page twice in a row.
    void page(double delta)
    {
        strip.setScrollDelta(delta);
        strip.setScrollCommandID(strip.scrollCommandID() + 1);
    }
};

TEST(HorizontalStripController, PublishesWhatItMeasuresWithNarrowContentWidened)
{
    struct Case {
        double content, viewport;
        HorizontalStripMetrics published;
        bool paging;
    };
    // Content of 300 is widened to fill the 400 viewport, and 400 is also what gets published.
    // Content of 401 keeps its width, yet one point over is too little to show paging.
    for (const Case& c : {Case{1000, 400, {1000, 400, 0}, true}, Case{300, 400, {400, 400, 0}, false},
                          Case{401, 400, {401, 400, 0}, false}}) {
        Strip s(c.content, c.viewport);
        EXPECT_EQ(s.strip.metrics(), c.published) << c.content;
        EXPECT_EQ(s.cards.width(), c.published.contentWidth);
        EXPECT_EQ(s.strip.metrics().showsPaging(), c.paging) << c.content;
        // Narrow content has nothing to scroll.
        if (c.content <= c.viewport) {
            EXPECT_FALSE(s.wheel(-60));
            EXPECT_EQ(s.strip.position(), 0);
        }
    }
}

TEST(HorizontalStripController, PublishesChangesOnALaterTurnAndOnlyChanges)
{
    Strip s;
    // Attached after the fixture's own turn, so the first publication is not counted.
    QSignalSpy published(&s.strip, &HorizontalStripController::metricsChanged);
    s.strip.setWidth(500);
    EXPECT_EQ(published.count(), 0); // never inside the caller's update
    turn();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(s.strip.metrics(), (HorizontalStripMetrics{1000, 500, 0}));

    // Nothing changed: nothing published.
    s.strip.setWidth(500);
    s.cards.setImplicitWidth(1000);
    turn();
    EXPECT_EQ(published.count(), 1);

    // A change taken back within the turn publishes nothing, and above all
    // not the value in between.
    s.strip.setWidth(450);
    s.strip.setWidth(500);
    turn();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(s.strip.metrics(), (HorizontalStripMetrics{1000, 500, 0}));
}

TEST(HorizontalStripController, PublishedOffsetStaysWithinTheContent)
{
    Strip s;
    // Far more than the 600 there is to scroll, so the position lands on the limit.
    ASSERT_TRUE(s.wheel(-5000));
    EXPECT_EQ(s.strip.position(), 600);
    turn();
    EXPECT_EQ(s.strip.metrics(), (HorizontalStripMetrics{1000, 400, 600}));
    // The content shrinks under the view: the view is pulled back in.
    s.cards.setImplicitWidth(700);
    turn();
    EXPECT_EQ(s.strip.metrics(), (HorizontalStripMetrics{700, 400, 300}));
    // The content item itself is moved, by the negated offset: 700 less 400 leaves 300.
    EXPECT_EQ(s.cards.x(), -300);
}

TEST(HorizontalStripController, PagingNearTheEndStopsThere)
{
    Strip s;
    ASSERT_TRUE(s.wheel(-500));
    // From 500 a step of 272 would reach 772, so the animation's target is cut to 600 up front.
    // The step back then starts from 600 and ends at 328.
    s.page(272);
    EXPECT_EQ(s.strip.animationEnd(), 600);
    ASSERT_TRUE(settles(s.strip));
    turn();
    EXPECT_EQ(s.strip.metrics().offset, 600);
    EXPECT_FALSE(s.strip.metrics().canPageForward());
    s.page(-272);
    ASSERT_TRUE(settles(s.strip));
    EXPECT_EQ(s.strip.position(), 328);
}

TEST(HorizontalStripController, EachCommandStartsFromWhereTheViewIs)
{
    Strip s;
    s.page(272);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.strip.position() > 20; }, 5000));
    // Read right before the second command, with no event loop turn between, so the expected end
    // is measured from the same place.
    const double midway = s.strip.position();
    s.page(272);
    // Not 544: the second step starts where the first had got to.
    EXPECT_EQ(s.strip.animationEnd(), std::min(midway + 272, 600.0));
    ASSERT_TRUE(settles(s.strip));
    EXPECT_EQ(s.strip.position(), std::min(midway + 272, 600.0));
}

TEST(HorizontalStripController, TheCommandItIsCreatedWithPagesNothing)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Halcyonite.Controls
HorizontalDragScrollView {
    width: 400; height: 100; scrollDelta: 272; scrollCommandID: 5
    Item { implicitWidth: 1000; implicitHeight: 100 }
})",
                      QUrl(QStringLiteral("strip.qml")));
    // The caller owns what create() returns. Declared after the engine and component, it is
    // destroyed before them.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* strip = qobject_cast<HorizontalStripController*>(object.get());
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isAnimating());
    EXPECT_EQ(strip->position(), 0);
    // Only a change after creation counts as a command: ID 5 came with the object and moved
    // nothing, while 6 starts a step of 272 from 0.
    strip->setScrollCommandID(6);
    EXPECT_TRUE(strip->isAnimating());
    EXPECT_EQ(strip->animationEnd(), 272);
}

} // namespace
