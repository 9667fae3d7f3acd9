// The button bases (Pressable and its siblings on other templates) answer
// every way in alike: a click, Space, Return, Enter and a screen reader's
// press (and toggle, where it has one) run `clicked` once while enabled and
// never while disabled; a screen reader hears the template's role and the
// `text`; Tab stops on them, and a click does not take the keyboard, but for
// a page tab's (a tab clicked holds it, without the keyboard's ring, so the
// ring never stands on a tab not chosen).

#include "ui/QmlViewHarness.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using halcyonite::testing::QmlViewHarness;

// Drives small QML scenes built around one button type at a time, by mouse, by key and through
// Qt's accessibility interface. A row of this struct names the QML type and what is expected of
// it; the name is spliced into the scene's source, so it must be spelled as QML knows it. The
// scenes that test presses count them in a `presses` property raised by `onClicked`, and the tests
// compare that count before and after each press. One suite checks ways in, focus and ring, while
// the second takes bare type names and checks the listed actions.
struct Base {
    const char* type;
    QAccessible::Role role;
    // True where a press also turns `checked` over.
    bool flips;
    bool clickTakesKeyboard;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of `Base`;
// without it a failure would print the struct as raw bytes.
void PrintTo(const Base& base, std::ostream* out)
{
    *out << base.type;
}

class PressableBases : public ::testing::TestWithParam<Base> {
protected:
    // Accessibility is switched on before the test body builds its scene, and off only after the
    // body's harness has been destroyed.
    void SetUp() override { QAccessible::setActive(true); }
    void TearDown() override { QAccessible::setActive(false); }
};

TEST_P(PressableBases, EveryWayInRunsClickedOnceWhileEnabledAndNeverWhileDisabled)
{
    const Base& base = GetParam();
    QmlViewHarness harness;
    QQuickItem* column = harness.show(QByteArray("Column {\n    spacing: 10\n    ") + base.type + R"( {
        objectName: "pressed"; width: 80; height: 30; text: "Go"
        property int presses: 0
        onClicked: presses++
    }
    Pressable { objectName: "other"; width: 80; height: 30; text: "Other" }
})",
                                      {240, 160});
    ASSERT_TRUE(column);
    QQuickWindow* window = harness.window();
    QQuickItem* control = harness.find("pressed");
    ASSERT_TRUE(control);

    // Qt's accessibility cache owns this interface, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    EXPECT_EQ(accessible->role(), base.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Go");
    const QStringList actions = accessible->actionInterface()->actionNames();

    struct Way {
        const char* name;
        std::function<void()> press;
    };
    // `k` is captured by value because it ends with this call, while the returned closure runs
    // later. Focus is forced first since key events go to the focused item, and a click need not
    // have left it on the control.
    const auto key = [&](Qt::Key k) {
        return [&, k] {
            control->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window, k);
        };
    };
    std::vector<Way> ways = {
        {"click", [&] { QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(control)); }},
        {"Space", key(Qt::Key_Space)},
        {"Return", key(Qt::Key_Return)},
        {"Enter", key(Qt::Key_Enter)},
        {"press action", [&] { accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }},
    };
    // Added only where the control lists it, so a type without a toggle action is not failed for
    // lacking one.
    if (actions.contains(QAccessibleActionInterface::toggleAction()))
        ways.push_back({"toggle action",
                        [&] { accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); }});
    EXPECT_TRUE(actions.contains(QAccessibleActionInterface::pressAction())) << actions.join(", ").toStdString();

    // Each way takes its own baseline, so the earlier ones don't matter. With six ways on a
    // control that flips, `presses` goes from 0 to 6 and `checked` ends where it began; the
    // disabled pass must then leave both alone.
    for (const bool enabled : {true, false}) {
        control->setEnabled(enabled);
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (enabled ? " enabled" : " disabled"));
            const int presses = control->property("presses").toInt();
            const bool checked = control->property("checked").toBool();
            way.press();
            // Lets anything the press queued be delivered before the count is read.
            QCoreApplication::processEvents();
            // An exact difference, so a press that fires `clicked` twice fails just as one that
            // fires nothing.
            EXPECT_EQ(control->property("presses").toInt() - presses, enabled ? 1 : 0);
            EXPECT_EQ(control->property("checked").toBool(), base.flips && enabled ? !checked : checked);
        }
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

TEST_P(PressableBases, TabStopsOnItAndAClickTakesTheKeyboardOnlyWhereItShould)
{
    const Base& base = GetParam();
    QmlViewHarness harness;
    QQuickItem* column = harness.show(QByteArray("Column {\n    spacing: 10\n"
                                                 "    Pressable { objectName: \"before\"; width: 80; height: 30; "
                                                 "text: \"Before\" }\n    ")
                                          + base.type + R"( { objectName: "pressed"; width: 80; height: 30; text: "Go" }
})",
                                      {240, 160});
    ASSERT_TRUE(column);
    QQuickWindow* window = harness.window();
    QQuickItem* before = harness.find("before");
    QQuickItem* control = harness.find("pressed");
    ASSERT_TRUE(before && control);
    // The ring is taken to be the first child with a `shown` property. A control without one reads
    // as false, which would satisfy the checks for a hidden ring; the check after Tab is what
    // proves that a ring exists.
    const auto ringShown = [&] {
        for (QQuickItem* child : control->childItems())
            if (child->property("shown").isValid())
                return child->isVisible();
        return false;
    };
    before->forceActiveFocus(Qt::TabFocusReason);
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::centreOf(control));
    if (base.clickTakesKeyboard) {
        EXPECT_EQ(window->activeFocusItem(), control) << "a click left the keyboard where it was";
        EXPECT_FALSE(ringShown()) << "a click's focus wears the keyboard's ring";
        // Puts focus back on `before`, so the Tab below starts from the same place in both
        // branches.
        before->forceActiveFocus(Qt::TabFocusReason);
    } else {
        EXPECT_EQ(window->activeFocusItem(), before) << "a click took the keyboard";
    }
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), control) << "not a Tab stop";
    // Its ring shows while it holds the keyboard.
    EXPECT_TRUE(ringShown());
    before->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_FALSE(ringShown());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// The type doubles as the test's name, so it must be unique here and hold only characters gtest
// allows in names.
INSTANTIATE_TEST_SUITE_P(Bases, PressableBases,
                         ::testing::Values(Base{"Pressable", QAccessible::Button, false, false},
                                           Base{"PressableTab", QAccessible::PageTab, false, true},
                                           Base{"PressableCheck", QAccessible::CheckBox, true, false}),
                         [](const ::testing::TestParamInfo<Base>& info) { return std::string(info.param.type); });

// A screen reader lists each action a control offers once (Qt's templates
// offer their role's own press, and toggle where they have one), and each
// runs `clicked` once.
class PressableActions : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QAccessible::setActive(true); }
    void TearDown() override { QAccessible::setActive(false); }
};

TEST_P(PressableActions, EachActionIsListedOnceAndRunsClickedOnce)
{
    QmlViewHarness harness;
    ASSERT_TRUE(harness.show(QByteArray(GetParam()) + R"( {
    objectName: "pressed"; width: 80; height: 30; text: "Go"
    property int presses: 0
    onClicked: presses++
})",
                             {240, 160}));
    QQuickItem* control = harness.find("pressed");
    ASSERT_TRUE(control);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    const QStringList actions = accessible->actionInterface()->actionNames();
    // Checked by name because the loop below sees only what is listed and would pass over a
    // missing press action.
    EXPECT_EQ(actions.count(QAccessibleActionInterface::pressAction()), 1) << actions.join(", ").toStdString();
    for (const QString& action : actions) {
        SCOPED_TRACE(action.toStdString());
        EXPECT_EQ(actions.count(action), 1) << actions.join(", ").toStdString();
        // Setting focus is not a press, so it is not run; that it is listed once has already been
        // checked above.
        if (action == QAccessibleActionInterface::setFocusAction())
            continue;
        const int presses = control->property("presses").toInt();
        accessible->actionInterface()->doAction(action);
        QCoreApplication::processEvents();
        EXPECT_EQ(control->property("presses").toInt() - presses, 1);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// `PressableRadio` and `PressableListItem` appear only in this suite, so their role, keys and
// focus are not covered by the tests above.
INSTANTIATE_TEST_SUITE_P(Bases, PressableActions,
                         ::testing::Values("Pressable", "PressableTab", "PressableCheck", "PressableRadio",
                                           "PressableListItem"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
