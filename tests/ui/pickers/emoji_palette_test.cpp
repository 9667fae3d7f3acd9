// The emoji palette: the catalogue from a small emoji-test.txt and from the
// installed one, the last emoji of typed text, and picks on a window.

#include "support/ModelContract.h"
#include "PopupItems.h"

#include "ui/pickers/EmojiCatalog.h"
#include "ui/pickers/EmojiPaletteModel.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::EmojiCatalog;

const char* const kFixture = R"(# emoji-test.txt
# group: Smileys & Emotion
1F600                                                  ; fully-qualified     # 😀 E1.0 grinning face
263A FE0F                                              ; fully-qualified     # ☺️ E0.6 smiling face
263A                                                   ; unqualified         # ☺ E0.6 smiling face
# group: People & Body
1F44D 1F3FD                                            ; fully-qualified     # 👍🏽 E1.0 thumbs up: medium skin tone
1F468 200D 1F469 200D 1F467 200D 1F466                 ; fully-qualified     # 👨‍👩‍👧‍👦 E2.0 family: man, woman, girl, boy
# group: Component
1F3FB                                                  ; component           # 🏻 E1.0 light skin tone
# group: Flags
1F1EB 1F1F7                                            ; fully-qualified     # 🇫🇷 E2.0 flag: France
not a line at all
)";

TEST(EmojiCatalogTest, OnlyFullyQualifiedEntriesInTheirGroups)
{
    const auto entries = EmojiCatalog::parse(QString::fromUtf8(kFixture));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].emoji, QString::fromUtf8("😀"));
    EXPECT_EQ(entries[0].name, "grinning face");
    EXPECT_EQ(entries[0].group, "Smileys & Emotion");
    EXPECT_EQ(entries[1].emoji, QString::fromUtf8("☺️"));
    EXPECT_EQ(entries[2].emoji, QString::fromUtf8("👍🏽"));
    EXPECT_EQ(entries[2].name, "thumbs up: medium skin tone");
    EXPECT_EQ(entries[3].emoji, QString::fromUtf8("👨‍👩‍👧‍👦"));
    EXPECT_EQ(entries[3].group, "People & Body");
    EXPECT_EQ(entries[4].group, "Flags");
}

TEST(EmojiCatalogTest, AMissingFileGivesTheBuiltInList)
{
    const auto entries = EmojiCatalog::load(QStringLiteral("/nonexistent/emoji-test.txt"));
    EXPECT_FALSE(entries.empty());
    EXPECT_EQ(entries.size(), EmojiCatalog::builtIn().size());
}

TEST(EmojiCatalogTest, TheInstalledFileListsThousands)
{
    if (!QFileInfo::exists(EmojiCatalog::installedPath()))
        GTEST_SKIP() << "unicode-data is not installed";
    EXPECT_GT(EmojiCatalog::installed().size(), 3000u);
}

TEST(EmojiCatalogTest, TypedTextKeepsItsLastWholeEmoji)
{
    const struct {
        const char* text;
        const char* last;
    } cases[] = {{"abc😀", "😀"},
                 {"👨‍👩‍👧‍👦", "👨‍👩‍👧‍👦"},
                 {"x👍🏽", "👍🏽"},
                 {"🇫🇷", "🇫🇷"},
                 {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EmojiCatalog::lastGraphemeCluster(QString::fromUtf8(c.text)), QString::fromUtf8(c.last));
    }
}

TEST(EmojiPaletteModelTest, TheSearchIsByNameInAnyCase)
{
    halcyonite::ui::EmojiPaletteModel model(EmojiCatalog::parse(QString::fromUtf8(kFixture)));
    halcyonite::test::checkModelContract(&model);
    model.setQuery(QStringLiteral(" THUMBS "));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.emojiAt(0), QString::fromUtf8("👍🏽"));
    model.setQuery(QStringLiteral("face"));
    EXPECT_EQ(model.rowCount(), 2);
    model.setQuery(QString());
    EXPECT_EQ(model.rowCount(), 5);
}

TEST(EmojiPickerView, APickWritesTheSelectionShowsOnTheChipAndThePaletteStaysOpen)
{
    halcyonite::testing::QmlViewHarness harness;
    QQuickItem* root = harness.show(R"(
Item {
    width: 380; height: 420
    property string emoji: ""
    EmojiPickerButton { objectName: "picker"; selection: parent.emoji; onPicked: e => parent.emoji = e }
})",
                                    {420, 460});
    ASSERT_TRUE(root);
    QQuickItem* picker = harness.find("picker");
    EXPECT_EQ(QmlViewHarness::findIn(picker, "chipEmoji")->property("text").toString(), QString::fromUtf8("✨"));
    QObject* palette = picker->property("palette").value<QObject*>();
    picker->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(palette, true));
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    const QString first = palette->property("model").value<halcyonite::ui::EmojiPaletteModel*>()->emojiAt(0);
    EXPECT_EQ(root->property("emoji").toString(), first);
    EXPECT_TRUE(palette->property("visible").toBool());
    // A selection set elsewhere shows on the chip.
    root->setProperty("emoji", QString::fromUtf8("🇫🇷"));
    EXPECT_EQ(QmlViewHarness::findIn(picker, "chipEmoji")->property("text").toString(), QString::fromUtf8("🇫🇷"));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(halcyonite::testing::waitForPopup(palette, false));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
