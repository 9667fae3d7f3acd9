// The emoji palette: the catalogue from a small emoji-test.txt and from the
// installed one, the catalogue against the installed colour font, the last
// emoji of typed text, and picks on a window.

#include "support/ModelContract.h"
#include "PopupItems.h"

#include "platform/EmojiImage.h"
#include "ui/pickers/EmojiCatalog.h"
#include "ui/pickers/EmojiPaletteModel.h"

#include <QFileInfo>
#include <QPainter>
#include <QSignalSpy>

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
    EXPECT_EQ(entries[1].otherForms, QStringList{QString::fromUtf8("☺")});
    EXPECT_TRUE(entries[0].otherForms.isEmpty());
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

// The width of what `text` inks, set in the palette's face at its size on a
// canvas three cells wide; 0 when nothing is drawn.
int inkedWidth(const QString& text)
{
    const int cell = EmojiCatalog::paletteCellSize;
    QImage canvas(3 * cell, 2 * cell, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(EmojiCatalog::paletteFont());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(4, 1.4 * cell), text);
    painter.end();
    int left = canvas.width(), right = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(line[x]) > 16) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return right < left ? 0 : right - left + 1;
}

bool colourFontInstalled()
{
    return halcyonite::platform::EmojiImage::colorFontAvailable();
}

// The palette as a person meets it: every emoji it offers, drawn in the
// grid's face and size, inks no wider than one cell (a sequence the font
// does not join is drawn as its parts side by side, across the next cells).
// The emoji the list spells in a way this font draws in pieces are still
// there, in a spelling it joins. Checked by the pixels drawn, not by the
// rule the catalogue uses.
TEST(EmojiCatalogTest, EveryOfferedEmojiIsDrawnWithinOneCellOfTheInstalledFont)
{
    ASSERT_TRUE(QFileInfo::exists(EmojiCatalog::installedPath())) << "the set-up installs unicode-data";
    ASSERT_TRUE(colourFontInstalled()) << "the set-up installs fonts-noto-color-emoji";
    halcyonite::ui::EmojiPaletteModel model;
    QSignalSpy counted(&model, &halcyonite::ui::EmojiPaletteModel::countChanged);
    ASSERT_TRUE(model.count() > 0 || counted.wait(60000)) << "the catalogue checked against the font";
    EXPECT_GT(model.count(), 3000);

    const int cell = EmojiCatalog::paletteCellSize;
    QStringList tooWide, blank;
    for (int row = 0; row < model.count(); ++row) {
        const QString emoji = model.emojiAt(row);
        const int width = inkedWidth(emoji);
        if (width > cell)
            tooWide << emoji + " " + model.data(model.index(row), halcyonite::ui::EmojiPaletteModel::NameRole).toString();
        if (width == 0)
            blank << emoji;
    }
    EXPECT_TRUE(tooWide.isEmpty()) << tooWide.size() << " drawn wider than a cell: "
                                   << tooWide.mid(0, 12).join(", ").toStdString();
    EXPECT_TRUE(blank.isEmpty()) << blank.join(" ").toStdString();

    // The ones reported drawn in pieces are offered, whole.
    for (const char* name : {"heart on fire", "mending heart", "couple with heart: woman, man, light skin tone",
                             "couple with heart: person, person, dark skin tone, medium skin tone",
                             "kiss: woman, man, medium-dark skin tone", "eye in speech bubble"}) {
        SCOPED_TRACE(name);
        model.setQuery(QString::fromUtf8(name));
        ASSERT_GE(model.count(), 1);
        bool found = false;
        for (int row = 0; row < model.count(); ++row) {
            if (model.data(model.index(row), halcyonite::ui::EmojiPaletteModel::NameRole).toString() != name)
                continue;
            found = true;
            EXPECT_LE(inkedWidth(model.emojiAt(row)), cell);
        }
        EXPECT_TRUE(found);
    }
}

// Against the face itself: a lone emoji, one with a variation selector at
// its end and a joined sequence are one picture; two emoji, a sequence the
// font has no picture for (its parts side by side) and a letter of another
// face are not. An entry keeps the first spelling drawn whole and goes
// without one.
TEST(EmojiCatalogTest, ASpellingCountsOnlyWhenTheFaceDrawsItAsOnePicture)
{
    ASSERT_TRUE(colourFontInstalled()) << "the set-up installs fonts-noto-color-emoji";
    const QFont font = EmojiCatalog::paletteFont();
    const qreal cell = EmojiCatalog::paletteCellSize;
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"😀", true},
        {"❤️", true},
        {"👍🏽", true},
        {"🇫🇷", true},
        {"❤‍🔥", true},
        {"😀😀", false},
        {"😀‍🌵", false},
        {"A", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EmojiCatalog::drawnWhole(QString::fromUtf8(c.text), font, cell), c.whole);
    }
    // A cell narrower than the picture takes none.
    EXPECT_FALSE(EmojiCatalog::drawnWhole(QString::fromUtf8("😀"), font, 4));

    const std::vector<halcyonite::ui::EmojiEntry> entries{
        {QString::fromUtf8("😀‍🌵"), "made up", "Test", {QString::fromUtf8("😀")}},
        {QString::fromUtf8("😀😀"), "never whole", "Test", {QString::fromUtf8("AB")}},
        {QString::fromUtf8("🌵"), "cactus", "Test"},
    };
    const auto kept = EmojiCatalog::drawable(entries, font, cell);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].emoji, QString::fromUtf8("😀"));
    EXPECT_EQ(kept[0].name, "made up");
    EXPECT_EQ(kept[1].emoji, QString::fromUtf8("🌵"));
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
    auto* model = palette->property("model").value<halcyonite::ui::EmojiPaletteModel*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->count() > 0; }, 60000)) << "the catalogue checked";

    // Beside the search only Close, which says what it is; the field an
    // input method types into has its words beside it, in a row of its own.
    const auto box = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
    QQuickItem* search = halcyonite::testing::findInWindow(harness, "search");
    QQuickItem* insert = halcyonite::testing::findInWindow(harness, "insertField");
    QQuickItem* label = halcyonite::testing::findInWindow(harness, "insertLabel");
    ASSERT_TRUE(search && insert && label);
    EXPECT_TRUE(box(insert).top() >= box(search).bottom()) << "not in the search's row";
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(label->property("text").toString().trimmed().isEmpty());
    EXPECT_LE(box(label).right(), box(insert).left());
    QQuickItem* field = insert->property("background").value<QQuickItem*>(); // the box a person sees
    ASSERT_TRUE(field);
    EXPECT_NEAR(box(label).center().y(), box(field).center().y(), 4);
    QQuickItem* popup = palette->property("contentItem").value<QQuickItem*>()->parentItem();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(box(popup).contains(box(insert))) << "inside the palette";
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    const QString first = model->emojiAt(0);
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
