// The math function picker: the preset texts, the search over them, and the
// picker driven from the keyboard alone on a window.

#include "support/ModelContract.h"
#include "PopupItems.h"

#include "ui/pickers/MathFunctionPickerModel.h"
#include "ui/pickers/MathPresetTexts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using halcyonite::MathFunctionPreset;
using halcyonite::ui::MathFunctionPickerModel;
using halcyonite::ui::mathPresetTexts;

// Tests the math presets from their fixed texts up to a pick by keyboard. The model lists the
// presets, narrows them by a query over name and LaTeX, and marks the row whose id is the
// selection; custom can be selected but has no row. The helper here reads the names through index
// and data, the way a view would, so the search test compares rows as they are shown and in their
// order. The view test follows one pick from the opening key to the root's property and then
// reopens the popover.
QStringList listed(const MathFunctionPickerModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), MathFunctionPickerModel::NameRole).toString();
    return names;
}

TEST(MathPresetTextsTest, TheTextsAreExact)
{
    // The doubled backslashes are C++ escapes, so the LaTeX itself has single ones, and the
    // adjacent literals join into one string without a line break.
    EXPECT_EQ(mathPresetTexts(MathFunctionPreset::hypotrochoid).latex,
              QStringLiteral("x=(R-r)\\cos t + d\\cos\\left(\\frac{R-r}{r}t\\right),\\; "
                             "y=(R-r)\\sin t - d\\sin\\left(\\frac{R-r}{r}t\\right)"));
    // Here the line break is part of the text: x and y stand on two lines, while the Lissajous
    // formula below keeps both on one.
    EXPECT_EQ(mathPresetTexts(MathFunctionPreset::hypotrochoid).plainFormula,
              QStringLiteral("x = (R-r)cos(t) + d cos(((R-r)/r)t)\ny = (R-r)sin(t) - d sin(((R-r)/r)t)"));
    EXPECT_EQ(mathPresetTexts(MathFunctionPreset::supernova).plainFormula, QStringLiteral("r = √θ · sin(10θ)"));
    EXPECT_EQ(mathPresetTexts(MathFunctionPreset::lissajous).plainFormula,
              QStringLiteral("x = sin(at + δ),  y = sin(bt)"));
    EXPECT_EQ(mathPresetTexts(MathFunctionPreset::lissajous).latex,
              QStringLiteral("x=\\sin(at+\\delta),\\; y=\\sin(bt)"));
    EXPECT_EQ(mathPresetTexts(MathFunctionPreset::sineCosine).latex,
              QStringLiteral("y = a\\sin(bx + \\phi) + c\\cos(dx - \\phi)"));
    EXPECT_EQ(mathPresetTexts(MathFunctionPreset::custom).displayName, "Custom");
}

TEST(MathFunctionPickerModelTest, TheSearchIsTrimmedCaseFreeNameFirstThenLatex)
{
    // This is also the row order without a query; the selection test below counts on Rose Curve
    // being row 3, counted from 0.
    const QStringList all{"Sin/Cos Waves", "Hypotrochoid", "Supernova", "Rose Curve", "Lissajous"};
    // "sin" is in only one name, so the other four rows must come from the \sin in their LaTeX.
    // "theta" is in no name at all and finds its two rows by LaTeX alone. "custom" finds nothing
    // because that preset is never a row.
    const struct {
        const char* query;
        QStringList expected;
    } cases[] = {
        {"", all},   {"   ", all},   {"sin", all}, {"SUPER", {"Supernova"}}, {" theta ", {"Supernova", "Rose Curve"}},
        {"zzz", {}}, {"custom", {}}, {"√", {}}, // the plain formula is not searched
    };
    MathFunctionPickerModel model;
    halcyonite::test::checkModelContract(&model);
    // One model takes the queries in turn, so each must replace the one before: "SUPER" has to
    // narrow the full list, and "theta" has to bring back a row that "SUPER" had dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        model.setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(listed(model), c.expected);
    }
}

TEST(MathFunctionPickerModelTest, CustomShowsItsNameWithNoRowHighlighted)
{
    MathFunctionPickerModel model;
    halcyonite::test::checkModelContract(&model);
    model.setSelection(QStringLiteral("custom"));
    EXPECT_EQ(model.selectedName(), "Custom");
    // Custom is a valid selection without a row, so no other row may be marked in its place.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(model.data(model.index(row), MathFunctionPickerModel::SelectedRole).toBool());
    model.setSelection(QStringLiteral("rose"));
    EXPECT_EQ(model.selectedName(), "Rose Curve");
    EXPECT_TRUE(model.data(model.index(3), MathFunctionPickerModel::SelectedRole).toBool());
}

TEST(MathFunctionPickerView, OpenedSearchedPickedAndClosedFromTheKeyboard)
{
    halcyonite::testing::QmlViewHarness harness;
    // The handler counts picks as well as storing the value, because a second signal with the same
    // value would not show in the stored text.
    QQuickItem* root = harness.show(R"(
Item {
    width: 380; height: 420
    property string chosen: "supernova"
    property int picks: 0
    MathFunctionPicker {
        objectName: "picker"
        selection: parent.chosen
        onPicked: value => { parent.chosen = value; parent.picks += 1 }
    }
})",
                                    {420, 460});
    ASSERT_TRUE(root);
    QQuickItem* picker = harness.find("picker");
    QObject* popup = picker->property("popup").value<QObject*>();
    harness.window()->contentItem()->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    ASSERT_TRUE(picker->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    // The popover opens with the current selection highlighted. The rows are found by object names
    // that end in the preset's id.
    EXPECT_TRUE(halcyonite::testing::findInWindow(harness, "row_supernova")->property("highlighted").toBool());
    EXPECT_FALSE(halcyonite::testing::findInWindow(harness, "row_rose")->property("highlighted").toBool());
    for (const char c : std::string_view("theta"))
        QTest::keyClick(harness.window(), c);
    // "theta" leaves Supernova and Rose Curve, so after two steps down Return picks the second of
    // them.
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(root->property("chosen").toString(), "rose");
    EXPECT_EQ(root->property("picks").toInt(), 1);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    // The search survives reopening; Escape closes without a pick.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, halcyonite::testing::QmlViewHarness::centreOf(picker));
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    EXPECT_EQ(halcyonite::testing::findInWindow(harness, "search")->property("text").toString(), "theta");
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    // The chosen value would read "rose" even if Escape had picked that row again; only the count,
    // still 1, shows that it did not.
    EXPECT_EQ(root->property("picks").toInt(), 1);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
