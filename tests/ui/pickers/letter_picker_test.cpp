// The letter picker: what the chip shows, the case switch, the cells, and
// the popover driven by keys and clicks on a window.

#include "PopupItems.h"

#include "ui/pickers/LetterPickerModel.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using halcyonite::ui::LetterPickerModel;

// Tests the letter picker first as a bare model, then in a window. The model takes a text and a
// case flag, set separately, and derives from them the chip's letter, the grid's cells, the
// caption and the title of the case switch. In the view the root item owns both values: the button
// reports a pick or a case switch by signal, the handler writes the root's properties, and the
// bindings carry them back to the chip. The last test measures the open popover's grid against its
// frame.
TEST(LetterPickerModelTest, TheChipShowsTheFirstLetterOfTheTrimmedTextElseTheCasesA)
{
    const struct {
        const char* letter;
        bool uppercase;
        const char* shown;
    } cases[] = {
        {"", true, "A"},     {"  ", false, "a"},
        {"\n", true, "A"},   {"xyz", true, "x"},
        {" q ", false, "q"}, {"e\u0301t", false, "e\u0301"}, // a letter with its combining accent stays whole
    };
    // The flag chooses only the fallback letter: "xyz" with uppercase set still shows a small x,
    // while a text that trims to nothing shows A or a. The accented case is two code points, so
    // taking just the first character would lose the accent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        LetterPickerModel model;
        model.setLetter(QString::fromUtf8(c.letter));
        model.setUppercase(c.uppercase);
        EXPECT_EQ(model.shownLetter(), QString::fromUtf8(c.shown));
        // Showing changes nothing.
        EXPECT_EQ(model.letter(), QString::fromUtf8(c.letter));
    }
}

TEST(LetterPickerModelTest, TheCaseSwitchConvertsTheWholeTextAndTheGridFollows)
{
    LetterPickerModel model;
    model.setUppercase(false);
    model.setLetter(QStringLiteral("q"));
    EXPECT_EQ(model.caseSwitchTitle(), "Uppercase");
    // The converted text is only returned here; the test then stores it together with the new case
    // flag, the same pair that the view's onCaseSwitched handler writes.
    const QString switched = model.letterInOtherCase();
    EXPECT_EQ(switched, "Q");
    model.setUppercase(true);
    model.setLetter(switched);
    EXPECT_EQ(model.shownLetter(), "Q");
    EXPECT_EQ(model.caption(), "A-Z");
    EXPECT_EQ(model.caseSwitchTitle(), "Lowercase");
    // The flag is still uppercase, so the other case is lowercase. All three characters are
    // converted, not just the one the chip shows.
    model.setLetter(QStringLiteral("AbC"));
    EXPECT_EQ(model.letterInOtherCase(), "abc");
    // The letter stays "AbC" through both rounds, so the cells can only be following the flag.
    for (const bool upper : {true, false}) {
        model.setUppercase(upper);
        const QStringList cells = model.letters();
        // Stops the test here on a wrong count, since front() and back() must not be called on an
        // empty list.
        ASSERT_EQ(cells.size(), 26);
        EXPECT_EQ(cells.front(), upper ? "A" : "a");
        EXPECT_EQ(cells.back(), upper ? "Z" : "z");
    }
}

TEST(LetterPickerView, KeysOpenMoveAndPickTheCaseSwitchStaysOpen)
{
    halcyonite::testing::QmlViewHarness harness;
    QQuickItem* root = harness.show(R"(
Item {
    width: 320; height: 300
    property string letter: "q"
    property bool upper: false
    LetterPickerButton {
        objectName: "picker"
        letter: parent.letter
        uppercase: parent.upper
        onPicked: value => parent.letter = value
        onCaseSwitched: (up, value) => { parent.upper = up; parent.letter = value }
    }
})",
                                    {360, 340});
    ASSERT_TRUE(root);
    QQuickItem* picker = harness.find("picker");
    QObject* popup = picker->property("popup").value<QObject*>();
    // With focus on the window's content item, one Tab has to land on the picker, which shows that
    // it can be reached from the keyboard.
    harness.window()->contentItem()->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    ASSERT_TRUE(picker->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    // The case switch writes both and leaves the popover open.
    QTest::mouseClick(
        harness.window(), Qt::LeftButton, {},
        halcyonite::testing::QmlViewHarness::centreOf(halcyonite::testing::findInWindow(harness, "caseSwitch")));
    EXPECT_EQ(root->property("letter").toString(), "Q");
    EXPECT_TRUE(root->property("upper").toBool());
    EXPECT_EQ(harness.find("caption")->property("text").toString(), "A-Z");
    EXPECT_TRUE(popup->property("visible").toBool());
    QQuickItem* grid = halcyonite::testing::findInWindow(harness, "letterGrid");
    EXPECT_EQ(grid->property("count").toInt(), 26);
    // The current letter is Q by now, so the grid is set to its first cell to give the arrow keys
    // a known start.
    grid->forceActiveFocus();
    grid->setProperty("currentIndex", 0);
    QTest::keyClick(harness.window(), Qt::Key_Right);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(root->property("letter").toString(), "I"); // B, then a row of seven down
    // A pick from the grid closes the popover, unlike the case switch above.
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    // The chip reads the letter through its binding to the root, so this shows the pick going out
    // by signal and coming back.
    EXPECT_EQ(harness.find("shownLetter")->property("text").toString(), "I");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

TEST(LetterPickerView, TheLetterGridKeepsThePopoversPaddingOnBothSides)
{
    // A grid wider than the popover put its first column on the popover's
    // border and left the right side empty.
    halcyonite::testing::QmlViewHarness harness;
    QQuickItem* root = harness.show(R"(
Item {
    width: 320; height: 300
    LetterPickerButton { objectName: "picker"; letter: "a"; uppercase: false }
})",
                                    {360, 340});
    ASSERT_TRUE(root);
    QObject* popup = harness.find("picker")->property("popup").value<QObject*>();
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    auto* background = popup->property("background").value<QQuickItem*>();
    ASSERT_TRUE(background);
    // The frame and the cells have different parents, so both are mapped to scene coordinates
    // before their edges are compared.
    const QRectF frame = background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
    // A cell that is not found gives a null rectangle, which the assertions in the loop catch
    // before any gap is worked out from it.
    auto cellRect = [&](const char* name) {
        QQuickItem* cell = halcyonite::testing::findInWindow(harness, name);
        return cell ? cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height())) : QRectF();
    };
    // Seven cells make a row, so a and g are the ends of the first row and h and n the ends of the
    // second.
    for (const auto& [first, last] : {std::pair{"cell_a", "cell_g"}, std::pair{"cell_h", "cell_n"}}) {
        SCOPED_TRACE(first);
        const QRectF left = cellRect(first);
        const QRectF right = cellRect(last);
        ASSERT_FALSE(left.isNull());
        ASSERT_FALSE(right.isNull());
        const double leftGap = left.left() - frame.left();
        const double rightGap = frame.right() - right.right();
        // Both kinds of check are needed. Gaps of 12 and 13 pass; 3 and 3 are even but too small;
        // 9 and 20 are wide enough but fail as uneven.
        EXPECT_GE(leftGap, 8.0);
        EXPECT_GE(rightGap, 8.0);
        EXPECT_NEAR(leftGap, rightGap, 2.0);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
