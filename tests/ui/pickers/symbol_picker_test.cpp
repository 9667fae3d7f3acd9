// The symbol picker: its catalogue, the search, and a pick from the keyboard
// that survives reopening with the same search.

#include "support/ModelContract.h"
#include "PopupItems.h"

#include "platform/SymbolImage.h"
#include "ui/pickers/SymbolPickerModel.h"

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::SymbolPickerModel;

// Reads the names the model shows at present, in row order, so that results can be compared for
// order as well as content.
QStringList shown(const SymbolPickerModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.nameAt(row);
    return names;
}

TEST(SymbolCatalogueTest, NamesWithoutArtworkAreLeftOutAndNoneLeavesTheSevenBasicShapes)
{
    const QStringList names{"cloud", "leaf", "no.art"};
    // The test for artwork is passed in, so both outcomes can be tried without changing what is
    // installed. The names kept stay in their given order.
    EXPECT_EQ(halcyonite::ui::symbolCatalogue(names, [](const QString& n) { return n != "no.art"; }),
              QStringList({"cloud", "leaf"}));
    // If no name has artwork the result is not empty: a fixed list of seven shapes takes its
    // place.
    EXPECT_EQ(halcyonite::ui::symbolCatalogue(names, [](const QString&) { return false; }),
              QStringList({"sparkles", "circle.fill", "square.fill", "triangle.fill", "diamond.fill", "hexagon.fill",
                           "star.fill"}));
    // Here the symbol table's artwork is installed.
    EXPECT_EQ(halcyonite::ui::installedSymbolCatalogue().size(), halcyonite::platform::SymbolImage::names().size());
}

// Over the installed table; the search rule itself is the pickers' one
// (picker_search_test).
TEST(SymbolPickerModelTest, TheSearchIgnoresCaseAndIsTrimmed)
{
    SymbolPickerModel model;
    halcyonite::test::checkModelContract(&model);
    model.setQuery(QStringLiteral("cloud"));
    const QStringList lower = shown(model);
    // Makes sure that the query finds something, as otherwise the comparisons below could hold
    // between empty lists.
    EXPECT_GT(lower.size(), 3);
    model.setQuery(QStringLiteral("CLOUD"));
    EXPECT_EQ(shown(model), lower);
    model.setQuery(QStringLiteral(" cloud "));
    EXPECT_EQ(shown(model), lower);
    model.setQuery(QStringLiteral("zzzz"));
    EXPECT_EQ(model.rowCount(), 0);
    // A null query lifts the filter, which brings the whole installed catalogue back after a
    // search without results.
    model.setQuery(QString());
    EXPECT_EQ(model.rowCount(), halcyonite::ui::installedSymbolCatalogue().size());
}

TEST(SymbolPickerView, KeysPickAndCloseTheSearchSurvivesReopening)
{
    QmlViewHarness harness;
    QQuickItem* root = harness.show(R"(
Item {
    width: 380; height: 380
    property string symbol: ""
    SymbolPickerButton { objectName: "picker"; selection: parent.symbol; onPicked: name => parent.symbol = name }
})",
                                    {420, 420});
    ASSERT_TRUE(root);
    QQuickItem* picker = harness.find("picker");
    // The selection is empty at this point, and the chip shows "sparkles" in its place.
    EXPECT_EQ(QmlViewHarness::findIn(picker, "chipSymbol")->property("name").toString(), "sparkles");
    QObject* popup = picker->property("popup").value<QObject*>();
    picker->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    // Typed in capitals right after opening, with no click on the field, so the open popup must
    // take the keys into its search.
    for (const char c : std::string_view("MOON"))
        QTest::keyClick(harness.window(), c);
    // Down moves from the search to the first result and Right to the one beside it, so Return
    // picks row 1.
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Right);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    // A separate model gives the expected name. It searches in lower case, which finds the same
    // rows as the capitals typed above.
    SymbolPickerModel reference;
    reference.setQuery(QStringLiteral("moon"));
    EXPECT_EQ(root->property("symbol").toString(), reference.nameAt(1));
    EXPECT_EQ(QmlViewHarness::findIn(picker, "chipSymbol")->property("name").toString(), reference.nameAt(1));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    // The text must come back as it was typed, neither cleared by the pick nor turned to lower
    // case.
    EXPECT_EQ(halcyonite::testing::findInWindow(harness, "search")->property("text").toString(), "MOON");
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
