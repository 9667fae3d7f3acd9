// The second set of window controls under the test X server: each view loads
// and draws in the light and the dark appearance with no QML warning (with
// HALCYONITE_SCREENSHOT_UI_DIR set, scripts/screenshots.sh ui, each is saved
// as <name>-light.png and <name>-dark.png), and the user's paths driven by
// real mouse and key events.

#include "ui/QmlViewHarness.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQmlListReference>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using halcyonite::testing::QmlViewHarness;

using View = halcyonite::testing::QmlView;

const View kViews[] = {
    {"compact-text-input", {400, 110}, R"(
Column { spacing: 10
    CompactTextInput { width: 360; placeholder: "Scene Name" }
    CompactTextInput { width: 170; placeholder: " .:-=+*#%@"; text: "A long scene name that scrolls inside the plate" }
})"},
    {"wind-direction-knob", {380, 200}, R"(
Row { spacing: 24
    WindDirectionKnob { knobSize: 116; degrees: 35 }
    WindDirectionKnob { width: 200; knobSize: 96; degrees: -90; showHeader: true; label: "Wind Direction"
                        infoText: "Where the wind blows to." }
})"},
    {"weather-compact-card", {520, 220}, R"(
Row { spacing: 12
    WeatherCompactControlCard { width: 240; title: "Wind Speed"; icon: "wind"; infoText: "How fast the wind blows."
        editableValue: 1.2; editableRange: [0, 3]; editableFormat: "%.2f"; editableSuffix: "m/s"
        VerticalIntensityControl { width: 44; height: 120; minimum: 0; maximum: 3; current: 1.2 } }
    WeatherCompactControlCard { width: 220; title: "Drops"; icon: "drop"; valueText: "240" }
})"},
    {"pill-toggle", {280, 64}, R"(
Row { spacing: 12
    PillToggle { isOn: true }
    PillToggle { isOn: false }
    PillToggle { isOn: true; onIcon: "sun.max.fill"; offIcon: "moon.fill" }
    PillToggle { isOn: false; showsSymbols: false }
})"},
    {"colour-card", {260, 170}, R"(
ColorControlCard { width: 220; title: "Tint Color"; infoText: "Colour of the lines."; color: "#5ac8fa"; minHeight: 132 })"},
    {"toggle-card", {480, 170}, R"(
Column { spacing: 10
    ToggleControlCard { width: 440; title: "Lightning"; subtitle: "Flashes during storms"; isOn: true
                        inlineWarningText: "Uses more power"; dismissible: true }
    ToggleControlCard { width: 440; title: "Show Taskbar Button"; isOn: false; toggleShowsSymbols: true
                        inlineWarningText: "Restart needed" }
})"},
    {"vertical-intensity", {200, 160}, R"(
Row { spacing: 16
    VerticalIntensityControl { width: 44; height: 120; minimum: 0; maximum: 3; current: 1.2 }
    VerticalIntensityControl { width: 44; height: 120; minimum: 0; maximum: 3; current: 0; accent: "#a5b4fc" }
    VerticalIntensityControl { width: 44; height: 120; minimum: 0; maximum: 3; current: 3; accent: "#86efac" }
})"},
    {"visual-effect-background", {300, 100}, R"(
Row { spacing: 8
    VisualEffectBackground { width: 86; height: 60 }
    VisualEffectBackground { width: 86; height: 60; colorScheme: "light" }
    VisualEffectBackground { width: 86; height: 60; colorScheme: "dark" }
})"},
};

class WindowControlViews : public ::testing::TestWithParam<View> {};

TEST_P(WindowControlViews, LoadAndDrawInBothAppearancesWithoutWarnings)
{
    halcyonite::testing::expectDrawsInBothAppearances(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Views, WindowControlViews, ::testing::ValuesIn(kViews), halcyonite::testing::qmlViewTestName);

// QTest types strings into widgets only.
void typeText(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Animations run on the window's frames, which a loaded machine delays.
bool settlesTo(QQuickItem* item, double scale)
{
    return QTest::qWaitFor([&] { return item->scale() == scale; }, 5000);
}

double readReal(QObject* object, const char* name)
{
    return object->property(name).toDouble();
}

TEST(WindDirectionKnobInput, CircularDragTurnsAndGrowsTheDial)
{
    QmlViewHarness harness;
    QQuickItem* knob = harness.show(R"(
WindDirectionKnob { knobSize: 116; degrees: 0; property int writes: 0
                    onMoved: d => { degrees = d; writes++ } })",
                                    {200, 180});
    ASSERT_TRUE(knob);
    QQuickItem* dial = harness.find("dial");
    ASSERT_TRUE(dial);
    const QPointF centre = dial->mapToScene({58, 58});
    const auto at = [&](double degrees) {
        const double t = degrees * std::numbers::pi / 180;
        return (centre + QPointF(40 * std::cos(t), 40 * std::sin(t))).toPoint();
    };
    QWindow* window = harness.window();
    QTest::mousePress(window, Qt::LeftButton, {}, at(10));
    EXPECT_NEAR(readReal(knob, "degrees"), 10, 1.5);
    for (int a = 20; a <= 300; a += 20)
        QTest::mouseMove(window, at(a), 5);
    EXPECT_NEAR(readReal(knob, "degrees"), 300, 1.5);
    EXPECT_TRUE(settlesTo(dial, 1.02)) << dial->scale();
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(300));
    EXPECT_TRUE(settlesTo(dial, 1.0)) << dial->scale();
    EXPECT_GE(knob->property("writes").toInt(), 10);

    // A press in a corner of the square is not on the dial.
    const int writes = knob->property("writes").toInt();
    const QPoint corner = dial->mapToScene({3, 3}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, corner);
    QTest::mouseMove(window, at(90), 5);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(90));
    EXPECT_EQ(knob->property("writes").toInt(), writes);

    // Arrows turn it a degree, fifteen with Shift.
    dial->forceActiveFocus();
    const double before = readReal(knob, "degrees");
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_NEAR(readReal(knob, "degrees"), before + 1, 1e-9);
    QTest::keyClick(window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(readReal(knob, "degrees"), before - 14, 1e-9);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

TEST(InlineNumericFieldInput, ATypedValueOutOfRangeIsRefusedAndEscapePutsBackTheStoredOne)
{
    QmlViewHarness harness;
    QQuickItem* card = harness.show(R"(
WeatherCompactControlCard {
    width: 260; title: "Humidity"; icon: "drop"
    property real stored: 50
    property int writes: 0
    editableValue: stored; editableRange: [0, 100]; editableFormat: "%.0f"; editableSuffix: "%"
    onEditableValueCommitted: v => { stored = v; writes++ }
    TextInput { objectName: "elsewhere"; width: 100; height: 20; text: "x" }
})",
                                    {300, 140});
    ASSERT_TRUE(card);
    ASSERT_TRUE(harness.waitForFrame()); // laid out before it is clicked
    QQuickItem* field = harness.find("field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "50");
    QWindow* window = harness.window();

    // Focus in and out: nothing written.
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(field));
    EXPECT_TRUE(field->hasActiveFocus());
    harness.find("elsewhere")->forceActiveFocus();
    EXPECT_EQ(card->property("writes").toInt(), 0);

    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(field));
    QTest::keySequence(window, QKeySequence::SelectAll);
    typeText(window, "150");
    EXPECT_EQ(card->property("writes").toInt(), 0); // typing writes nothing
    // Out of range: refused, nothing written, the text left to be mended.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(card->property("writes").toInt(), 0);
    EXPECT_EQ(readReal(card, "stored"), 50);
    EXPECT_EQ(field->property("text").toString(), "150");
    // Escape puts the stored value back.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(field->property("text").toString(), "50");

    // Text that is not a number is refused the same way.
    QTest::keySequence(window, QKeySequence::SelectAll);
    typeText(window, "12,5");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(card->property("writes").toInt(), 0);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(field->property("text").toString(), "50");

    // A number in range is written, shown as stored, and keeps the focus.
    QTest::keySequence(window, QKeySequence::SelectAll);
    typeText(window, "80");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(card->property("writes").toInt(), 1);
    EXPECT_EQ(readReal(card, "stored"), 80);
    EXPECT_EQ(field->property("text").toString(), "80");
    EXPECT_TRUE(field->hasActiveFocus()); // Return keeps the focus
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// A group's content comes in moving down from the top edge as it fades in,
// and leaves the same way before it is dropped. The transition is slowed
// down here so a loaded machine cannot finish it between two checks.
TEST(WeatherEffectDisclosureInput, ContentComesInFromTheTopAndLeavesTheSameWay)
{
    QmlViewHarness harness;
    QQuickItem* group = harness.show(R"(
WeatherEffectDisclosure { width: 348; title: "Rain"; icon: "cloud.rain"; effectEnabled: true
    transitionDuration: 1000
    onExpandToggled: expanded = !expanded
    content: Component { Rectangle { objectName: "effectContent"; width: 300; height: 60; color: "tomato" } } })",
                                     {380, 200});
    ASSERT_TRUE(group);
    QWindow* window = harness.window();
    QQuickItem* loader = harness.find("contentLoader");
    QQuickItem* openButton = harness.find("openButton");
    ASSERT_TRUE(loader && openButton);
    EXPECT_FALSE(harness.find("effectContent")) << "a closed group builds no content";
    const auto slide = [&] {
        QQmlListReference transforms(loader, "transform");
        return transforms.count() == 1 ? transforms.at(0)->property("y").toReal() : 0.0;
    };

    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(openButton));
    ASSERT_TRUE(harness.find("effectContent"));
    EXPECT_LT(loader->opacity(), 1.0);
    EXPECT_LT(slide(), 0.0) << "it starts above its place";
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader->opacity() == 1.0 && slide() == 0.0; }, 5000));

    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(openButton));
    EXPECT_FALSE(group->property("expanded").toBool());
    EXPECT_TRUE(harness.find("effectContent")) << "it leaves before it is dropped";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.find("effectContent"); }, 5000));
    EXPECT_LT(slide(), 0.0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

TEST(PillToggleInput, ClickAndSpaceFlip)
{
    QmlViewHarness harness;
    QQuickItem* pill = harness.show(R"(
PillToggle { isOn: false; onToggled: on => isOn = on })",
                                    {120, 60});
    ASSERT_TRUE(pill);
    QWindow* window = harness.window();
    // Anywhere on it: here the left end.
    QTest::mouseClick(window, Qt::LeftButton, {}, pill->mapToScene({4, 15}).toPoint());
    EXPECT_TRUE(pill->property("isOn").toBool());
    pill->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(pill->property("isOn").toBool());
    // With no symbol names the halves hold a cross (left) and a check (right).
    EXPECT_EQ(harness.find("offSymbol")->property("name").toString(), "xmark");
    EXPECT_EQ(harness.find("onSymbol")->property("name").toString(), "checkmark");
}

TEST(ToggleCardInput, OnlyTheSwitchTogglesAndDismissOnlyReports)
{
    QmlViewHarness harness;
    QQuickItem* card = harness.show(R"(
ToggleControlCard { width: 420; title: "Lightning"; subtitle: "Flashes"; isOn: false
    inlineWarningText: "Uses more power"; dismissible: true
    property int dismissals: 0
    onToggled: on => isOn = on
    onWarningDismissed: dismissals++ })",
                                    {460, 100});
    ASSERT_TRUE(card);
    ASSERT_TRUE(harness.waitForFrame()); // laid out before it is clicked
    QWindow* window = harness.window();
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(harness.find("titleBlock")));
    QTest::mouseClick(window, Qt::LeftButton, {}, card->mapToScene({card->width() / 2, 6}).toPoint());
    EXPECT_FALSE(card->property("isOn").toBool());
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(harness.find("toggle")));
    EXPECT_TRUE(card->property("isOn").toBool());
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(harness.find("dismissButton")));
    EXPECT_EQ(card->property("dismissals").toInt(), 1);
    // The card never hides the pill itself.
    EXPECT_TRUE(harness.find("warningPill")->isVisible());
    card->setProperty("dismissible", false);
    EXPECT_FALSE(harness.find("dismissButton")->isVisible());
    // A screen reader meets the warning, an alert, while it shows; with
    // nothing to say it is not in the reader's tree.
    QQuickItem* pill = harness.find("warningPill");
    const std::function<bool(QAccessibleInterface*)> holds = [&](QAccessibleInterface* at) {
        if (!at)
            return false;
        if (at->object() == pill)
            return true;
        for (int i = 0; i < at->childCount(); ++i)
            if (holds(at->child(i)))
                return true;
        return false;
    };
    const auto inReadersTree = [&] { return holds(QAccessible::queryAccessibleInterface(harness.window())); };
    EXPECT_TRUE(inReadersTree());
    card->setProperty("inlineWarningText", QString());
    EXPECT_FALSE(pill->isVisible());
    EXPECT_FALSE(inReadersTree());
    card->setProperty("inlineWarningText", QStringLiteral("Uses more power"));
    EXPECT_TRUE(inReadersTree()) << "back as it shows again";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

TEST(VerticalIntensityInput, DragPastTheTopPinsTheUpperBound)
{
    QmlViewHarness harness;
    QQuickItem* fader = harness.show(R"(
VerticalIntensityControl { width: 44; height: 120; minimum: 0; maximum: 3; current: 0
                           onMoved: v => current = v })",
                                     {100, 200});
    ASSERT_TRUE(fader);
    fader->setY(60);
    ASSERT_TRUE(harness.waitForFrame()); // drawn where it moved before it is dragged
    QWindow* window = harness.window();
    const QPoint middle = fader->mapToScene({22, 60}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, middle);
    EXPECT_NEAR(readReal(fader, "current"), 1.5, 0.03);
    QTest::mouseMove(window, fader->mapToScene({22, 20}).toPoint(), 5);
    QTest::mouseMove(window, fader->mapToScene({22, -40}).toPoint(), 5);
    EXPECT_EQ(readReal(fader, "current"), 3);
    EXPECT_TRUE(settlesTo(fader, 1.02)) << fader->scale();
    QTest::mouseRelease(window, Qt::LeftButton, {}, fader->mapToScene({22, -40}).toPoint());
    // The knob is at 5 from the top when full.
    QQuickItem* knob = harness.find("knob");
    EXPECT_DOUBLE_EQ(knob->y() + knob->height() / 2, 5);
    fader->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_NEAR(readReal(fader, "current"), 2.97, 1e-9);
}

TEST(CompactTextInputKeys, ReturnOnlyReportsAndPlaceholderIsLiteral)
{
    QmlViewHarness harness;
    QQuickItem* input = harness.show(R"(
CompactTextInput { width: 170; placeholder: "%1 <b>qsTr</b>"; property int returns: 0; onAccepted: returns++ })",
                                     {220, 60});
    ASSERT_TRUE(input);
    QQuickItem* placeholder = harness.find("placeholder");
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->property("text").toString(), "%1 <b>qsTr</b>");
    QWindow* window = harness.window();
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(input));
    typeText(window, "Rename me to something much longer than the plate");
    EXPECT_FALSE(placeholder->isVisible());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(input->property("returns").toInt(), 1);
    EXPECT_EQ(input->property("text").toString(), "Rename me to something much longer than the plate");
    EXPECT_EQ(input->width(), 170); // the plate never grows
}

// A colour card on the store's tint: dragging in the open dialog writes the
// store, and its snapshot, on the way.
TEST(ColorCardInput, DraggingInTheDialogWritesTheStoreContinuously)
{
    halcyonite::test::TempHome home;
    halcyonite::platform::SettingsFile defaults{std::filesystem::path(home.configHome().toStdString())
                                                / "settings.plist"};
    halcyonite::SettingsStore store{defaults};
    QmlViewHarness harness;
    harness.context()->setContextProperty(QStringLiteral("settingsStore"), &store);
    QQuickItem* card = harness.show(R"(
ColorControlCard { width: 220; title: "Tint"; color: settingsStore.tint; onPicked: c => settingsStore.tint = c })",
                                    {640, 640});
    ASSERT_TRUE(card);
    QWindow* window = harness.window();
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(harness.find("swatch")));
    QObject* dialog = harness.find("swatch")->property("dialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000));
    // The dialog's saturation and lightness square.
    QQuickItem* square = nullptr;
    std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
        if (!square
            && QString::fromLatin1(item->metaObject()->className()).contains(QLatin1String("SaturationLightness")))
            square = item;
        for (QQuickItem* child : item->childItems())
            look(child);
    };
    // Popups live in the window's overlay, beside its content item.
    QQuickItem* content = harness.window()->contentItem();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            look(content->parentItem() ? content->parentItem() : content);
            return square != nullptr;
        },
        5000))
        << "no saturation-lightness picker in the dialog";
    // The drag below aims at the square where it comes to rest.
    ASSERT_TRUE(harness.waitForStillPicture()) << "the dialog never finished opening";
    int tintChanges = 0;
    QObject::connect(&store, &halcyonite::SettingsStore::tintChanged, [&] { ++tintChanges; });
    QList<QColor> snapshots;
    const auto from = square->mapToScene({square->width() * 0.2, square->height() * 0.3}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i) {
        QTest::mouseMove(
            window,
            square->mapToScene({square->width() * (0.2 + 0.1 * i), square->height() * (0.3 + 0.05 * i)}).toPoint(), 10);
        const auto snapshot = store.latestSnapshot();
        snapshots.push_back(QColor::fromRgbF(snapshot->tint.red, snapshot->tint.green, snapshot->tint.blue));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {},
                        square->mapToScene({square->width() * 0.8, square->height() * 0.6}).toPoint());
    EXPECT_GE(tintChanges, 3);
    // The snapshot moved during the drag, not only at its end.
    snapshots.removeIf([&](const QColor& c) { return c == snapshots.first(); });
    EXPECT_GE(snapshots.size(), 2);
    EXPECT_NE(store.tintColor(), QColor(Qt::white));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// Opens `dialog` from the control named `opener`, by Space after a Tab from
// the control named `before` and by a click, closes it with Escape, and checks
// that the keyboard is back on the opener and Tab goes on to `after`, not
// from the window's top.
void expectTheKeyboardBackOnItsOpener(QmlViewHarness& harness, QObject* dialog, const char* before, const char* opener,
                                      const char* after)
{
    QQuickWindow* window = harness.window();
    const auto focusedName = [&] {
        QQuickItem* focused = window->activeFocusItem();
        return focused ? focused->objectName() : QString("(none)");
    };
    enum class Opening { Space, Click };
    for (const Opening opening : {Opening::Space, Opening::Click}) {
        SCOPED_TRACE(opening == Opening::Space ? "opened by Space" : "opened by a click");
        harness.find(before)->forceActiveFocus(Qt::TabFocusReason);
        if (opening == Opening::Space) {
            QTest::keyClick(window, Qt::Key_Tab);
            ASSERT_EQ(focusedName(), opener);
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(harness.find(opener)));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000));
        ASSERT_TRUE(harness.waitForStillPicture()) << "the dialog never finished opening";
        EXPECT_NE(focusedName(), opener) << "the dialog did not take the keyboard";
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName() == opener; }, 2000))
            << "the keyboard went to " << focusedName().toStdString();
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_EQ(focusedName(), after);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// The colour dialog closes on Escape wherever it was opened from.
TEST(ColorSwatchInput, ClosingTheDialogGivesTheKeyboardBackToTheWell)
{
    QmlViewHarness harness;
    QQuickItem* column = harness.show(R"(
Column {
    spacing: 8
    PillToggle { objectName: "before"; accessibleName: "Before" }
    CompactColorSwatch { objectName: "well"; width: 60; height: 30; accessibleName: "Tint" }
    PillToggle { objectName: "after"; accessibleName: "After" }
})",
                                      {640, 640});
    ASSERT_TRUE(column);
    QObject* dialog = harness.find("well")->property("dialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    expectTheKeyboardBackOnItsOpener(harness, dialog, "before", "well", "after");
}

// Qt Quick's file dialog is a popup in the window that leaves the keyboard
// with the window itself as it closes, whether a file was chosen or not.
TEST(FileChooserDialog, ClosingGivesTheKeyboardBackToTheControlThatOpenedIt)
{
    QmlViewHarness harness;
    QQuickItem* column = harness.show(R"(
Column {
    spacing: 8
    PillToggle { objectName: "before"; accessibleName: "Before" }
    Rectangle {
        id: opener
        objectName: "opener"
        width: 120; height: 26
        activeFocusOnTab: true
        Keys.onSpacePressed: chooser.openAndReturn()
        TapHandler { onTapped: { opener.forceActiveFocus(Qt.MouseFocusReason); chooser.openAndReturn() } }
    }
    PillToggle { objectName: "after"; accessibleName: "After" }
    FileChooserDialog { id: chooser; objectName: "chooser"; parentWindow: opener.Window.window; title: "Choose a File" }
})",
                                      {720, 640});
    ASSERT_TRUE(column);
    QObject* dialog = column->findChild<QObject*>("chooser");
    ASSERT_TRUE(dialog);
    expectTheKeyboardBackOnItsOpener(harness, dialog, "before", "opener", "after");
}

// Opens a FileChooserDialog where Qt Quick's own dialog serves, and gives
// its file list once it lists `rows` rows (null, and a failure, otherwise).
QQuickItem* openedFileList(QObject* dialog, int rows)
{
    QMetaObject::invokeMethod(dialog, "openAndReturn");
    if (!QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000)) {
        ADD_FAILURE() << "the dialog never showed";
        return nullptr;
    }
    QObject* drawn = dialog->property("shownDialog").value<QObject*>();
    auto* list = drawn ? drawn->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!list || !QTest::qWaitFor([&] { return list->property("count").toInt() == rows; }, 10000)) {
        ADD_FAILURE() << "Qt Quick's dialog or its rows never came";
        return nullptr;
    }
    return list;
}

// Qt Quick's own dialog opens with its first row drawn as chosen; that row
// is what its Import button takes, as if it had been clicked (Qt 6.4's
// button took nothing until a row was clicked), and so is a row the
// arrow keys move to.
TEST(FileChooserDialog, TheRowDrawnChosenIsTheOneTaken)
{
    QTemporaryDir folder;
    for (const char* name : {"Ridge.hyx", "Shore.hyx", "Tide.hyx"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "moved down by a key" : "as it opens");
        QmlViewHarness harness;
        harness.context()->setContextProperty("testFolder", QUrl::fromLocalFile(folder.path()));
        QQuickItem* column = harness.show(R"qml(import QtQuick.Dialogs
Column {
    id: holder
    FileChooserDialog {
        objectName: "chooser"; parentWindow: holder.Window.window; title: "Import Scenes"
        currentFolder: testFolder; fileMode: FileDialog.OpenFiles; acceptLabel: "Import"; nameFilters: ["Scene files (*.hyx)"]
    }
})qml",
                                          {720, 640});
        ASSERT_TRUE(column);
        QObject* dialog = column->findChild<QObject*>("chooser");
        ASSERT_TRUE(dialog);
        QSignalSpy chosen(dialog, SIGNAL(chosen()));
        QQuickItem* list = openedFileList(dialog, 3);
        ASSERT_TRUE(list);
        if (byKeys) {
            // The key goes to the list once it has chosen its first row (a
            // key before that is undone when the listing comes to rest).
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    auto* row = list->property("currentItem").value<QQuickItem*>();
                    return row && row->property("highlighted").toBool();
                },
                5000));
            list->forceActiveFocus();
            QTest::keyClick(harness.window(), Qt::Key_Down);
        }
        // The row drawn as chosen.
        QString highlighted;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* row = list->property("currentItem").value<QQuickItem*>();
                highlighted = row && row->property("highlighted").toBool() ? row->property("fileName").toString()
                                                                           : QString();
                return !highlighted.isEmpty();
            },
            5000));
        EXPECT_EQ(highlighted, byKeys ? "Shore.hyx" : "Ridge.hyx");
        QQuickItem* import = nullptr;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == "Import")
                import = item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(list->parentItem());
        ASSERT_TRUE(import);
        ASSERT_TRUE(harness.waitForStillPicture());
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(import));
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.count() == 1; }, 5000)) << "Import took nothing";
        EXPECT_EQ(dialog->property("chosenFile").toUrl(), QUrl::fromLocalFile(folder.filePath(highlighted)));
    }
}


// What a reader says for the item that has the keyboard: its accessible
// name, else its text, else its kind (an unnamed item shows up in a
// failure as such).
QString keyboardStop(QQuickItem* item)
{
    if (!item)
        return QStringLiteral("(nothing)");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    QString name = accessible ? accessible->text(QAccessible::Name) : QString();
    if (name.isEmpty())
        name = item->property("text").toString(); // a button's own words, with no reader listening
    return name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name;
}

// The stops of `key` from the dialog's first stop round to it again (at
// most `most` steps; a loop that never comes back shows as that many).
QList<QQuickItem*> stopsByKey(QQuickWindow* window, Qt::KeyboardModifiers modifiers, int most)
{
    QList<QQuickItem*> stops{window->activeFocusItem()};
    for (int step = 0; step < most; ++step) {
        QTest::keyClick(window, Qt::Key_Tab, modifiers);
        QQuickItem* now = window->activeFocusItem();
        if (now == stops.first())
            break;
        stops.append(now);
    }
    return stops;
}

QStringList namesOf(const QList<QQuickItem*>& stops)
{
    QStringList names;
    for (QQuickItem* stop : stops)
        names.append(keyboardStop(stop));
    return names;
}

// Shift+Tab in the file dialog goes back the way Tab came, control for
// control, saving and opening, and both go round every control. In Qt 6.4's
// own dialog Tab from a file's row went on to the filter, past the name
// field, and from the last button to "Up One Folder", never back to the
// list; Shift+Tab from a row went to the last button and then to "Up One
// Folder".
TEST(FileChooserDialog, ShiftTabVisitsTheControlsOfTabInReverse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Scenes")));
    for (const char* name : {"Ridge.hyx", "Shore.hyx"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const char* mode : {"SaveFile", "OpenFiles"}) {
        SCOPED_TRACE(mode);
        const bool saving = qstrcmp(mode, "SaveFile") == 0;
        QmlViewHarness harness;
        harness.context()->setContextProperty("testFolder", QUrl::fromLocalFile(folder.path()));
        QQuickItem* column = harness.show(QByteArray(R"qml(import QtQuick.Dialogs
Column {
    id: holder
    FileChooserDialog {
        objectName: "chooser"; parentWindow: holder.Window.window; title: "Export Scene"
        currentFolder: testFolder; fileMode: FileDialog.)qml") + mode + R"qml(; nameFilters: ["Scene files (*.hyx)"]
        )qml" + (saving ? R"qml(selectedFile: testFolder + "/Wet Night.hyx")qml" : "") + R"qml(
    }
})qml",
                                          {720, 640});
        ASSERT_TRUE(column);
        QObject* dialog = column->findChild<QObject*>("chooser");
        ASSERT_TRUE(dialog);
        QQuickItem* list = openedFileList(dialog, 3);
        ASSERT_TRUE(list);
        ASSERT_TRUE(harness.waitForStillPicture());
        QQuickWindow* window = harness.window();
        ASSERT_TRUE(window->activeFocusItem());

        const QList<QQuickItem*> forward = stopsByKey(window, Qt::NoModifier, 20);
        ASSERT_EQ(window->activeFocusItem(), forward.first()) << "Tab never came round: "
                                                              << namesOf(forward).join(" > ").toStdString();
        QList<QQuickItem*> backward = stopsByKey(window, Qt::ShiftModifier, 20);
        ASSERT_EQ(window->activeFocusItem(), backward.first()) << "Shift+Tab never came round: "
                                                               << namesOf(backward).join(" < ").toStdString();
        // Backward from the same first stop, read the other way round.
        std::reverse(backward.begin() + 1, backward.end());
        EXPECT_EQ(namesOf(backward), namesOf(forward)) << "Tab: " << namesOf(forward).join(" > ").toStdString();
        EXPECT_EQ(backward, forward);
        // Every control of the dialog is on the way round.
        const QStringList names = namesOf(forward);
        for (const char* control : {"Up One Folder", "Filter"})
            EXPECT_TRUE(names.contains(QLatin1String(control))) << control;
        EXPECT_EQ(names.contains(QStringLiteral("File name")), saving);
        EXPECT_TRUE(names.contains(QStringLiteral("Ridge.hyx"))) << "the file list";
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

} // namespace
