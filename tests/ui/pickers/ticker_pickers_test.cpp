// The ticker band's font and separator pickers: the sixty families, what is
// available here, the triggers for stored values outside the lists (shown,
// never rewritten), and both pickers driven from the keyboard.

#include "support/ModelContract.h"
#include "PopupItems.h"

#include "platform/FontCatalog.h"
#include "settings/TickerParameters.h"
#include "ui/pickers/TickerFontPickerModel.h"
#include "ui/pickers/TickerSeparatorPickerModel.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::TickerFontPickerModel;
using halcyonite::ui::TickerSeparatorPickerModel;

// Ten names in each of six groups, gathered in a set that must hold 60, also prove that no name is
// listed twice, within a group or across groups.
TEST(TickerFontGroupsTest, SixtyNamesInSixGroupsOfTen)
{
    const auto groups = halcyonite::ui::tickerFontGroups();
    ASSERT_EQ(groups.size(), 6u);
    QStringList ids;
    QSet<QString> names;
    for (const auto& group : groups) {
        ids << group.id;
        EXPECT_EQ(group.fonts.size(), 10) << group.id.toStdString();
        for (const QString& name : group.fonts)
            names.insert(name);
    }
    EXPECT_EQ(ids, QStringList({"system", "modern", "editorial", "mono", "display", "hand"}));
    EXPECT_EQ(names.size(), 60);
    // A few fixed positions pin the order of the names inside the groups, which the counts alone
    // would not notice.
    EXPECT_EQ(groups[3].fonts[5], "American Typewriter");
    EXPECT_EQ(groups[0].fonts.front(), "Helvetica Neue");
    EXPECT_EQ(groups[5].fonts.back(), "Papyrus");
}

TEST(TickerFontGroupsTest, AGroupWithNothingAvailableHasNoSection)
{
    // The check for availability is passed in, so the result does not depend on the fonts of the
    // machine. Four of the six groups have no match and are dropped altogether.
    const auto groups = halcyonite::ui::availableTickerFontGroups(
        [](const QString& name) { return name == "Menlo" || name == "Arial" || name == "Helvetica"; });
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, "system");
    // The order is that of the group's own list, not the order in which the predicate names the
    // fonts.
    EXPECT_EQ(groups[0].fonts, QStringList({"Helvetica", "Arial"}));
    EXPECT_EQ(groups[1].id, "mono");
    EXPECT_EQ(groups[1].fonts, QStringList({"Menlo"}));

    TickerFontPickerModel model(groups);
    halcyonite::test::checkModelContract(&model);
    // The model is one flat list: two fonts of the first group and one of the second make 3 rows.
    // The headings are not rows; a row tells its group by the title, "Mono", and not by the id
    // "mono".
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2), TickerFontPickerModel::GroupRole).toString(), "Mono");
}

TEST(TickerFontGroupsTest, AvailableHereMeansTheFontCatalogueFindsIt)
{
    for (const auto& group : halcyonite::ui::installedTickerFontGroups())
        for (const QString& name : group.fonts)
            EXPECT_TRUE(halcyonite::platform::FontCatalog::find(name)) << name.toStdString();
    // The alias table's stand-ins are installed with the project's fonts.
    TickerFontPickerModel model;
    halcyonite::test::checkModelContract(&model);
    // The family shown may differ from the stored name when another face stands in for it, so it
    // is compared with what the catalogue finds for "Helvetica".
    model.setSelection(QStringLiteral("Helvetica"));
    EXPECT_TRUE(model.selectionAvailable());
    EXPECT_EQ(model.selectionFamily(), halcyonite::platform::FontCatalog::find("Helvetica")->family);
}

TEST(TickerFontPickerModelTest, EveryDefaultBandsFontIsAvailableAndKeptAsStored)
{
    // A fresh ticker must not greet a stock machine with "not installed":
    // each band's default name stands for an installed face, and the
    // selection stays the stored name.
    for (const halcyonite::TickerBand& band : halcyonite::defaultTickerBands()) {
        SCOPED_TRACE(band.fontName.toStdString());
        // A new model for each band, so one band's selection cannot affect the check of the next.
        TickerFontPickerModel model;
        model.setSelection(band.fontName);
        EXPECT_TRUE(model.selectionAvailable());
        EXPECT_FALSE(model.selectionFamily().isEmpty());
        // Finding a face for the name must not replace the name, as otherwise the user's setting
        // would change just by being shown.
        EXPECT_EQ(model.selection(), band.fontName);
    }
}

TEST(TickerFontPickerModelTest, AStoredFamilyThatIsNotAvailableIsShownAsItIs)
{
    // The model is given a single group of an id, a title and its fonts. "Zapfino" is not among
    // them, so the result is the same on a machine that has that font.
    TickerFontPickerModel model({{"mono", "Mono", {"Menlo"}}});
    halcyonite::test::checkModelContract(&model);
    model.setSelection(QStringLiteral("Zapfino"));
    EXPECT_FALSE(model.selectionAvailable());
    EXPECT_TRUE(model.selectionFamily().isEmpty()); // the default face
    EXPECT_EQ(model.selection(), "Zapfino");
    // No row stands for the stored name, so the one row there is must not be marked in its place.
    EXPECT_FALSE(model.data(model.index(0), TickerFontPickerModel::SelectedRole).toBool());
}

TEST(TickerSeparatorPickerModelTest, NoneIsTheEmptyTextAndOtherSeparatorsShowAsTheyAre)
{
    TickerSeparatorPickerModel model;
    halcyonite::test::checkModelContract(&model);
    // The last of the seven rows is the choice of no separator, whose value is the empty text.
    ASSERT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.valueAt(0), QString::fromUtf8("\u2D58"));
    EXPECT_EQ(model.valueAt(5), QString::fromUtf8("\u2022"));
    EXPECT_TRUE(model.valueAt(6).isEmpty());
    // checkedRow is the one row that should be marked. It is -1 for a separator outside the list,
    // which equals no row, so no row may be marked.
    const struct {
        const char* selection;
        const char* shown;
        int checkedRow;
    } cases[] = {{"", "None", 6}, {"\u25CF", "\u25CF", 1}, {"*", "*", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        // The same model goes through all cases, so the mark of the case before must be taken away
        // as the new selection is set.
        model.setSelection(QString::fromUtf8(c.selection));
        EXPECT_EQ(model.shownLabel(), QString::fromUtf8(c.shown));
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.data(model.index(row), TickerSeparatorPickerModel::SelectedRole).toBool(),
                      row == c.checkedRow);
    }
}

// Shows both pickers in one column, whose root holds the two stored values and counts the writes.
// A pick goes to the root through onPicked and returns to the picker by its selection binding.
// Both values start outside the pickers' lists, which is the case where a picker might be tempted
// to correct them.
class TickerPickersView : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = harness_.show(R"(
Column {
    width: 320; spacing: 10
    property string font: "Zapfino"
    property string separator: "*"
    property int writes: 0
    TickerFontPicker {
        objectName: "fontPicker"
        triggerWidth: 150
        selection: parent.font
        onPicked: value => { parent.font = value; parent.writes += 1 }
    }
    TickerSeparatorPicker {
        objectName: "separatorPicker"
        triggerWidth: 110
        selection: parent.separator
        onPicked: value => { parent.separator = value; parent.writes += 1 }
    }
})",
                              {360, 520});
        // A fatal failure in SetUp makes the framework skip the test's body, so the tests can use
        // root_ without checking it.
        ASSERT_TRUE(root_);
    }
    // Warnings from QML fail the test after its body has run, including those raised while a popup
    // opened or closed.
    void TearDown() override { EXPECT_TRUE(harness_.warnings().isEmpty()) << harness_.warningText(); }

    QmlViewHarness harness_;
    QQuickItem* root_ = nullptr;
};

TEST_F(TickerPickersView, ComingOnScreenWritesNothingAndShowsTheStoredValues)
{
    // On screen: drawn, with what the pickers posted while coming up run.
    ASSERT_TRUE(harness_.waitForFrame());
    // Read after a frame has been drawn, so a write made while the pickers were being set up would
    // be counted.
    EXPECT_EQ(root_->property("writes").toInt(), 0);
    EXPECT_EQ(root_->property("font").toString(), "Zapfino");
    EXPECT_EQ(root_->property("separator").toString(), "*");
    QQuickItem* font = harness_.find("fontPicker");
    QQuickItem* separator = harness_.find("separatorPicker");
    EXPECT_EQ(QmlViewHarness::findIn(font, "triggerText")->property("text").toString(), "Zapfino");
    // The stored font is shown by its name together with a mark that it is not available here.
    EXPECT_TRUE(QmlViewHarness::findIn(font, "unavailableMark")->isVisible());
    EXPECT_EQ(QmlViewHarness::findIn(separator, "triggerText")->property("text").toString(), "*");
    // The triggers keep the width the editor gives.
    EXPECT_DOUBLE_EQ(font->width(), 150.0);
    EXPECT_DOUBLE_EQ(separator->width(), 110.0);
}

TEST_F(TickerPickersView, BothArePickedFromTheKeyboardAlone)
{
    QQuickItem* font = harness_.find("fontPicker");
    QObject* fontPopup = font->property("popup").value<QObject*>();
    // Focus starts outside the pickers, and the font picker comes first in the column, so a single
    // Tab must reach it.
    harness_.window()->contentItem()->forceActiveFocus();
    QTest::keyClick(harness_.window(), Qt::Key_Tab);
    ASSERT_TRUE(font->hasActiveFocus());
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(fontPopup, true));
    // The stored font matches no row, so the first Down lands on the first font of the first
    // group.
    QTest::keyClick(harness_.window(), Qt::Key_Down);
    QTest::keyClick(harness_.window(), Qt::Key_Return);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(fontPopup, false));
    // The expected name is taken from the groups found on this machine, as the first available
    // font may differ between machines.
    const auto& groups = halcyonite::ui::installedTickerFontGroups();
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(root_->property("font").toString(), groups.front().fonts.front());
    // The new font is an available one, so the mark must go away.
    EXPECT_FALSE(QmlViewHarness::findIn(font, "unavailableMark")->isVisible());

    QQuickItem* separator = harness_.find("separatorPicker");
    QObject* separatorPopup = separator->property("popup").value<QObject*>();
    separator->forceActiveFocus(Qt::TabFocusReason);
    // Return opens this list where Space opened the font list; either key has to work on a
    // trigger.
    QTest::keyClick(harness_.window(), Qt::Key_Return);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(separatorPopup, true));
    // The stored "*" is not in the list, so the first Down lands on row 0 and the seventh on row
    // 6, the choice of no separator.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(harness_.window(), Qt::Key_Down);
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(separatorPopup, false));
    // The stored value is the empty text, while the trigger shows the word "None" for it.
    EXPECT_EQ(root_->property("separator").toString(), "");
    EXPECT_EQ(QmlViewHarness::findIn(separator, "triggerText")->property("text").toString(), "None");
    // Two picks make two writes: neither moving through a list nor opening or closing it may add
    // one.
    EXPECT_EQ(root_->property("writes").toInt(), 2);
}

// The font list heads each group with its title in capitals, the first at
// the top (the headings are made by the list, outside the picker's file).
TEST_F(TickerPickersView, TheFontListHeadsItsGroups)
{
    QQuickItem* font = harness_.find("fontPicker");
    QObject* popup = font->property("popup").value<QObject*>();
    font->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    // The heading is looked for in the whole window, since it is not made inside the picker item.
    QQuickItem* heading = halcyonite::testing::findInWindow(harness_, "fontGroupHeading");
    ASSERT_TRUE(heading) << "no group heading in the font list";
    const auto& groups = halcyonite::ui::installedTickerFontGroups();
    ASSERT_FALSE(groups.empty());
    // The expected title is that of the first group with an available font, in capitals as the
    // list shows it.
    EXPECT_EQ(heading->property("text").toString(), groups.front().title.toUpper());
    EXPECT_TRUE(heading->isVisible());
    QTest::keyClick(harness_.window(), Qt::Key_Escape);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
}

// A screen reader hears a picker's trigger as a button whose press opens the
// list, and the list's rows as list items, the stored one selected; a row's
// press picks it and closes the list.
TEST_F(TickerPickersView, AScreenReaderOpensTheListAndPicksARow)
{
    // Switched on before the first interface is asked for, and off again at the end, because the
    // setting belongs to the whole process.
    QAccessible::setActive(true);
    QQuickItem* separator = harness_.find("separatorPicker");
    QObject* popup = separator->property("popup").value<QObject*>();
    QAccessibleInterface* trigger = QAccessible::queryAccessibleInterface(separator);
    ASSERT_TRUE(trigger && trigger->actionInterface());
    // The name joins what the control is for with its present value, so a listener learns the
    // stored separator without opening the list.
    EXPECT_EQ(trigger->text(QAccessible::Name), "Separator: *");
    trigger->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    QAccessibleInterface* none =
        QAccessible::queryAccessibleInterface(halcyonite::testing::findInWindow(harness_, "separator_none"));
    // A missing row or one without actions ends the test here, before the pointer is used.
    ASSERT_TRUE(none && none->actionInterface());
    EXPECT_EQ(none->role(), QAccessible::ListItem);
    // The stored value is still "*", so the row for no separator must not be heard as selected
    // yet.
    EXPECT_FALSE(none->state().selected);
    // A press on the row does what a click does: it writes the value once and closes the list.
    none->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    EXPECT_EQ(root_->property("separator").toString(), "");
    EXPECT_EQ(root_->property("writes").toInt(), 1);
    // Opened again, the row picked is the selected one.
    separator->forceActiveFocus(Qt::TabFocusReason);
    // The keypad's Enter opens the list as well, like Space and Return in the keyboard test.
    QTest::keyClick(harness_.window(), Qt::Key_Enter);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    // The row is looked up again and not read through the earlier pointer, so the check does not
    // rely on that row having outlived the closed list.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(halcyonite::testing::findInWindow(harness_, "separator_none"))
                    ->state()
                    .selected);
    QAccessible::setActive(false);
}

} // namespace
