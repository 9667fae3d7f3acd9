// Every picker's popover (and the info button's) stays inside the window,
// whichever edge its trigger sits at, and clear of its trigger: a popover
// that ran past the window's edge was cut off there (the letter picker at
// the right of the glyph panel). Each hides what lies behind it, in both
// appearances: a picture behind costs its texts nothing.

#include "PopupItems.h"
#include "ui/PopoverBackdrop.h"
#include "ui/QmlViewHarness.h"

#include <gtest/gtest.h>

namespace {

struct Picker {
    const char* name;
    const char* trigger; // QML of the trigger, with objectName "picker"
    const char* popup;   // its property holding the popover
};

constexpr Picker kPickers[] = {
    {"letter", R"(LetterPickerButton { objectName: "picker"; letter: "a" })", "popup"},
    {"symbol", R"(SymbolPickerButton { objectName: "picker"; selection: "star.fill" })", "popup"},
    {"math function", R"(MathFunctionPicker { objectName: "picker"; selection: "supernova" })", "popup"},
    {"neon font", R"(NeonFontPicker { objectName: "picker"; width: 200 })", "popup"},
    {"ascii font", R"(AsciiFontPicker { objectName: "picker"; width: 200; fonts: ["Menlo", "Courier"] })", "popup"},
    {"ticker font", R"(TickerFontPicker { objectName: "picker"; width: 200 })", "popup"},
    {"ticker separator", R"(TickerSeparatorPicker { objectName: "picker" })", "popup"},
    {"emoji", R"(EmojiPickerButton { objectName: "picker" })", "palette"},
    // Not a picker, but a popover on the same terms: it opens above.
    {"info", R"(InfoButton { objectName: "picker"; text: "Help on a control, long enough to take a few lines." })",
     "popup"},
};

struct Corner {
    const char* name;
    const char* anchors;
};

constexpr Corner kCorners[] = {
    {"top left", "anchors.left: parent.left; anchors.top: parent.top"},
    {"right edge", "anchors.right: parent.right; anchors.top: parent.top"},
    {"bottom right", "anchors.right: parent.right; anchors.bottom: parent.bottom"},
    {"bottom left", "anchors.left: parent.left; anchors.bottom: parent.bottom"},
};

// Opens the shown picker's popover and gives its background (its frame);
// null if either is missing or it does not open.
QQuickItem* openedPopover(halcyonite::testing::QmlViewHarness& harness, const Picker& picker)
{
    QQuickItem* trigger = harness.find("picker");
    auto* popup = trigger ? trigger->property(picker.popup).value<QObject*>() : nullptr;
    if (!popup)
        return nullptr;
    QMetaObject::invokeMethod(popup, "open");
    if (!halcyonite::testing::waitForPopup(popup, true))
        return nullptr;
    return popup->property("background").value<QQuickItem*>();
}

TEST(PickerPopover, ThePopoverStaysInsideTheWindowAtEveryEdge)
{
    const QSize windowSize(480, 560);
    for (const Picker& picker : kPickers) {
        for (const Corner& corner : kCorners) {
            SCOPED_TRACE(std::string(picker.name) + " at the " + corner.name);
            halcyonite::testing::QmlViewHarness harness;
            // The harness sets its view 16 in from the window's corner.
            const QByteArray body = QByteArray("Item {\n    width: 448; height: 528\n    Item {\n        ")
                + corner.anchors + "\n        width: childrenRect.width; height: childrenRect.height\n        "
                + picker.trigger + "\n    }\n}";
            ASSERT_TRUE(harness.show(body, windowSize));
            QQuickItem* background = openedPopover(harness, picker);
            ASSERT_TRUE(background);
            QQuickItem* trigger = harness.find("picker");
            const QRectF frame = background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(windowSize)).contains(frame))
                << "popover at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            // Pushed inside, it must not have been pushed over its trigger:
            // where there is no room below it opens above.
            const QRectF chip = trigger->mapRectToScene(QRectF(0, 0, trigger->width(), trigger->height()));
            EXPECT_FALSE(frame.intersects(chip))
                << "trigger at " << chip.x() << "," << chip.y() << " " << chip.width() << "x" << chip.height()
                << ", popover at " << frame.x() << "," << frame.y();
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
        }
    }
}

// Each popover opened over the ticker theme's cover, a picture of bright
// bands and white type, then the picture taken away: nothing inside the
// popover's frame may change. A light fill a little short of opaque let the
// card's words show through the ticker font list and the symbol search.
TEST(PickerPopover, ThePopoverHidesThePictureBehindIt)
{
    const halcyonite::testing::SteadyCaret caret;
    const QSize windowSize(480, 560);
    const QByteArray picture =
        "Image { objectName: \"busyPicture\"; anchors.fill: parent; anchors.margins: -16; source: \""
        + QUrl::fromLocalFile(halcyonite::testing::busyPicturePath()).toEncoded()
        + "\"; fillMode: Image.PreserveAspectCrop }";
    for (const Picker& picker : kPickers) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(picker.name) + (dark ? " dark" : " light"));
            halcyonite::testing::QmlViewHarness harness;
            harness.setDark(dark);
            // Halfway down, so a popover that opens above (the info button's)
            // lies over the picture as one that opens below does.
            const QByteArray body = QByteArray("Item {\n    width: 448; height: 528\n    ") + picture
                + "\n    Item {\n        anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter\n"
                  "        width: childrenRect.width; height: childrenRect.height\n        "
                + picker.trigger + "\n    }\n}";
            ASSERT_TRUE(harness.show(body, windowSize));
            QQuickItem* busy = harness.find("busyPicture");
            ASSERT_TRUE(busy);
            ASSERT_EQ(busy->property("status").toInt(), 1) << "the picture is missing"; // Image.Ready
            QQuickItem* background = openedPopover(harness, picker);
            ASSERT_TRUE(background);
            ASSERT_TRUE(harness.waitForStillPicture());
            const QRectF frame = halcyonite::testing::frameInWindow(background);
            ASSERT_TRUE(halcyonite::testing::frameInWindow(busy).contains(frame)) << "the picture is behind it all";
            const QImage over = harness.grab();

            busy->setVisible(false);
            ASSERT_TRUE(harness.waitForFrame());
            ASSERT_TRUE(harness.waitForStillPicture());
            const QImage bare = harness.grab();
            ASSERT_NE(over, bare) << "the picture was not drawn";

            const auto through =
                halcyonite::testing::showThrough(over, bare, frame, background->property("radius").toReal());
            EXPECT_EQ(through.difference, 0)
                << through.pixels << " pixels of the popover change with what is behind "
                << "it, by up to " << through.difference << " at " << through.at.x() << "," << through.at.y();
            const auto texts = halcyonite::testing::textsOnPlates(background->parentItem(), over, frame);
            const auto bareTexts = halcyonite::testing::textsOnPlates(background->parentItem(), bare, frame);
            EXPECT_FALSE(texts.empty());
            ASSERT_EQ(texts.size(), bareTexts.size());
            for (std::size_t i = 0; i < texts.size(); ++i)
                EXPECT_GE(texts[i].ratio, std::min(4.5, bareTexts[i].ratio) - 0.01)
                    << '"' << texts[i].text << "\" reads at " << texts[i].ratio << ":1 over the picture, "
                    << bareTexts[i].ratio << ":1 without it";
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
        }
    }
}

TEST(PickerPopover, EscapeGivesTheKeyboardBackToTheTrigger)
{
    // A popover declared inside its chip's content hung from that row,
    // which takes no keyboard: the keyboard was lost when it closed.
    for (const Picker& picker : kPickers) {
        SCOPED_TRACE(picker.name);
        halcyonite::testing::QmlViewHarness harness;
        ASSERT_TRUE(harness.show(QByteArray("Column {\n    ") + picker.trigger + "\n}", {480, 560}));
        QQuickItem* trigger = harness.find("picker");
        ASSERT_TRUE(trigger);
        auto* popup = trigger->property(picker.popup).value<QObject*>();
        trigger->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Space);
        ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
        EXPECT_FALSE(trigger->hasActiveFocus());
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
        EXPECT_TRUE(trigger->hasActiveFocus());
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

TEST(PickerPopover, EscapeClosesTheInfoPopoverOpenedByAClick)
{
    // A click does not give the button the keyboard; the popover takes it,
    // and gives it back to where it was.
    halcyonite::testing::QmlViewHarness harness;
    ASSERT_TRUE(harness.show(R"(
Column {
    spacing: 200
    Rectangle { objectName: "other"; width: 40; height: 20; activeFocusOnTab: true }
    InfoButton { objectName: "info"; text: "Help." }
})",
                             {480, 360}));
    QQuickItem* other = harness.find("other");
    QQuickItem* info = harness.find("info");
    other->forceActiveFocus(Qt::TabFocusReason);
    auto* popup = info->property("popup").value<QObject*>();
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, halcyonite::testing::QmlViewHarness::centreOf(info));
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    EXPECT_TRUE(other->hasActiveFocus());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// The info popover holds text alone: the keyboard is not kept there. Space,
// Return and Enter close it back to its button; Tab and Shift+Tab close it
// and go on to the next or previous control, as if it had not been open.
TEST(PickerPopover, TheInfoPopoverLetsTheKeyboardGoOn)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focused; // after the key
    } cases[] = {
        {"Tab", Qt::Key_Tab, {}, "after"},    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "before"},
        {"Space", Qt::Key_Space, {}, "info"}, {"Return", Qt::Key_Return, {}, "info"},
        {"Enter", Qt::Key_Enter, {}, "info"},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        halcyonite::testing::QmlViewHarness harness;
        ASSERT_TRUE(harness.show(R"(
Row {
    spacing: 20
    Pressable { objectName: "before"; width: 40; height: 20; text: "Before" }
    InfoButton { objectName: "info"; text: "Help."; helpFor: "Speed" }
    Pressable { objectName: "after"; width: 40; height: 20; text: "After" }
})",
                                 {480, 360}));
        QQuickItem* info = harness.find("info");
        ASSERT_TRUE(info);
        auto* popup = info->property("popup").value<QObject*>();
        info->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Space);
        ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
        QTest::keyClick(harness.window(), step.key, step.modifiers);
        EXPECT_TRUE(halcyonite::testing::waitForPopup(popup, false));
        QQuickItem* focused = harness.window()->activeFocusItem();
        EXPECT_EQ(focused ? focused->objectName().toStdString() : std::string(), step.focused);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

} // namespace
