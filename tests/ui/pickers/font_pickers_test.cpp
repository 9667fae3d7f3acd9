// The neon and ASCII font pickers: the order and search of the installed
// faces, selections that are no listed face, and a pick from the keyboard.

#include "support/ModelContract.h"
#include "PopupItems.h"

#include "platform/FontCatalog.h"
#include "ui/pickers/NeonFontPickerModel.h"

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::FontOption;
using halcyonite::ui::NeonFontPickerModel;

// Tests the font list and the two font pickers from the sort up to the keyboard. The model tests
// hand NeonFontPickerModel a short list of their own, change its query or selection, and read back
// the rows or the text for the trigger. The view test shows both QML pickers in one window, each
// bound to a property of the root that its onPicked handler writes, so a pick is read from the
// root and not from the picker. The helper here reduces options to their ids in list order, which
// lets one comparison check both content and order.
QStringList ids(const std::vector<FontOption>& options)
{
    QStringList list;
    for (const FontOption& option : options)
        list << option.id;
    return list;
}

TEST(NeonFontOptionsTest, EqualDisplayNamesAreOrderedByIdTheSameOnEveryRun)
{
    // Three names differ only in case, so they tie and the id has to decide. "a mono face" sorts
    // before them by name. Among the ids, beta comes before Zeta, which holds only when case is
    // ignored: by character code a capital Z would come before a small b.
    const std::vector<FontOption> given{{"Zeta-Regular", "Shared Name", {}, {}},
                                        {"beta-Bold", "shared name", {}, {}},
                                        {"Alpha-Regular", "Shared Name", {}, {}},
                                        {"Mono-Regular", "a mono face", {}, {}}};
    std::vector<FontOption> sorted = given;
    halcyonite::ui::sortFontOptions(sorted);
    const QStringList expected{"Mono-Regular", "Alpha-Regular", "beta-Bold", "Zeta-Regular"};
    EXPECT_EQ(ids(sorted), expected);
    // Reversed, the input already stands in the expected order, while the first input had the tied
    // faces as Zeta, beta, Alpha. Both must end alike, so the order of arrival cannot settle a
    // tie.
    std::vector<FontOption> reversed(given.rbegin(), given.rend());
    halcyonite::ui::sortFontOptions(reversed);
    EXPECT_EQ(ids(reversed), expected);
}

TEST(NeonFontOptionsTest, TheInstalledFacesAllOpenAndAreSorted)
{
    const auto& options = halcyonite::ui::installedFontOptions();
    // With no faces the comparison and the loop below would pass without checking anything.
    ASSERT_FALSE(options.empty());
    // The sort works in place and the installed list is const, so a copy is sorted. If sorting the
    // copy moves nothing, the list was in order already.
    std::vector<FontOption> copy = options;
    halcyonite::ui::sortFontOptions(copy);
    EXPECT_EQ(ids(copy), ids(options));
    // An option's id is what a pick hands on, so the catalogue has to give a font for each id
    // listed.
    for (const FontOption& option : options)
        EXPECT_TRUE(halcyonite::platform::FontCatalog::font(option.id, 13)) << option.id.toStdString();
}

TEST(NeonFontPickerModelTest, TheSearchIsTrimmedAndCaseFreeOverNameAndId)
{
    // The first face has "mono" in both name and id, the second in neither, and the third in its
    // id alone, so finding the third proves that ids are searched too.
    NeonFontPickerModel model({{"DejaVuSansMono", "DejaVu Sans Mono", {}, {}},
                               {"LiberationSerif", "Liberation Serif", {}, {}},
                               {"XMONOX-Bold", "Other Face", {}, {}}});
    halcyonite::test::checkModelContract(&model);
    const QStringList both{"DejaVuSansMono", "XMONOX-Bold"};
    for (const char* query : {" mono ", "MONO", "mono"}) {
        SCOPED_TRACE(query);
        model.setQuery(QString::fromLatin1(query));
        QStringList found;
        for (int row = 0; row < model.rowCount(); ++row)
            found << model.idAt(row);
        EXPECT_EQ(found, both);
    }
    // Spaces alone trim to an empty query, which lists all three faces instead of looking for a
    // blank in their names.
    model.setQuery(QStringLiteral("   "));
    EXPECT_EQ(model.rowCount(), 3);
    model.setQuery(QStringLiteral("zzz"));
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(NeonFontPickerModelTest, ASelectionThatIsNoInstalledFaceShowsItsOwnText)
{
    NeonFontPickerModel model({{"LiberationSerif", "Liberation Serif", "Liberation Serif", {}}});
    halcyonite::test::checkModelContract(&model);
    // The id matches no option, so the stored text itself serves as the display name, the family
    // stays empty and the one row is not marked.
    model.setSelection(QStringLiteral("AvenirNext-Heavy"));
    EXPECT_EQ(model.selectedDisplayName(), "AvenirNext-Heavy");
    EXPECT_TRUE(model.selectedFamily().isEmpty());
    EXPECT_FALSE(model.data(model.index(0), NeonFontPickerModel::SelectedRole).toBool());
    // The list is unchanged; only the selection moves, and the same row must now report itself
    // selected.
    model.setSelection(QStringLiteral("LiberationSerif"));
    EXPECT_EQ(model.selectedDisplayName(), "Liberation Serif");
    EXPECT_TRUE(model.data(model.index(0), NeonFontPickerModel::SelectedRole).toBool());
}

// A stored font name reads as the face the sign is drawn in: the default
// scenes' PostScript names (aliases of installed families) by that family,
// never as "TimesNewRomanPSMT"; a name no font carries as it is stored.
TEST(NeonFontPickerModelTest, AStoredNameShowsAsTheFaceItIsDrawnIn)
{
    const std::vector<FontOption> options{
        {"LiberationSerif", "Liberation Serif", "Liberation Serif", {}},
        {"LiberationSerif-Bold", "Liberation Serif Bold", "Liberation Serif", "Bold"}};
    // The two Times names are ids of neither option, yet each resolves to one, and the bold name
    // to the bold face. "Liberation Serif" is a display name and not an id, and still reads as
    // itself. The last two match nothing and come back as they were stored, the empty one as
    // empty.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"LiberationSerif", "Liberation Serif"},
        {"TimesNewRomanPSMT", "Liberation Serif"},
        {"TimesNewRomanPS-BoldMT", "Liberation Serif Bold"},
        {"Liberation Serif", "Liberation Serif"},
        {"AvenirNext-Heavy", "AvenirNext-Heavy"},
        {"", ""},
    };
    NeonFontPickerModel model(options);
    // Each name goes through the free function and through the model, which must agree. One model
    // serves all the cases, so the empty name at the end also has to clear the text of the case
    // before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(halcyonite::ui::fontDisplayName(options, QString::fromUtf8(c.stored)), c.shown);
        model.setSelection(QString::fromUtf8(c.stored));
        EXPECT_EQ(model.selectedDisplayName(), c.shown);
    }
}

TEST(FontPickersView, NeonSearchedAndPickedAsciiShowsAnyNameAndPicksByKeys)
{
    QmlViewHarness harness;
    QQuickItem* root = harness.show(R"(
Column {
    width: 360; spacing: 10
    property string neon: "NoSuchFace-Regular"
    property string ascii: "Input Mono"
    NeonFontPicker { objectName: "neon"; selection: parent.neon; onPicked: id => parent.neon = id }
    AsciiFontPicker {
        objectName: "ascii"
        selection: parent.ascii
        fonts: ["Menlo", "Monaco", "Courier", "Courier New", "SF Mono", "Andale Mono"]
        onPicked: name => parent.ascii = name
    }
})",
                                    {400, 520});
    ASSERT_TRUE(root);
    QQuickItem* neon = harness.find("neon");
    EXPECT_EQ(QmlViewHarness::findIn(neon, "triggerText")->property("text").toString(), "NoSuchFace-Regular");
    QObject* popup = neon->property("popup").value<QObject*>();
    // Keys are sent to the window, which passes them to the item with focus, so the picker must
    // have it before Space can open the popover.
    neon->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, true));
    // Nothing clicks the search field first: the letters typed right after opening must already
    // reach the search.
    for (const char c : std::string_view("liberation serif"))
        QTest::keyClick(harness.window(), c);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(popup, false));
    // Which face of the family is listed first is left open, so the picked id is looked up in the
    // catalogue and only its family is compared.
    const auto face = halcyonite::platform::FontCatalog::find(root->property("neon").toString());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family, "Liberation Serif");

    QQuickItem* ascii = harness.find("ascii");
    EXPECT_EQ(QmlViewHarness::findIn(ascii, "triggerText")->property("text").toString(), "Input Mono");
    QObject* asciiPopup = ascii->property("popup").value<QObject*>();
    ascii->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(asciiPopup, true));
    // "Input Mono" is not among the fonts given, so the first row must not be highlighted in its
    // place.
    EXPECT_FALSE(halcyonite::testing::findInWindow(harness, "font_Menlo")->property("highlighted").toBool());
    // With no row highlighted at the start, three steps down go to Menlo, Monaco and then Courier,
    // the name expected below.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(asciiPopup, false));
    EXPECT_EQ(root->property("ascii").toString(), "Courier");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
