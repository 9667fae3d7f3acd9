// The ASCII panel over a real settings store: the rows each mode, switch
// and choice brings (the shuffle rows show under "random or shuffle on"),
// and the picture chosen from a file — a real small picture is taken with
// its three edits in order, a file that is no picture is refused with a
// reason and changes nothing.

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/panels/AsciiPanelModel.h"
#include "ui/panels/ChosenFiles.h"
#include "ui/panels/ThemePanelModel.h"

#include <QDir>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace halcyonite::ui {
namespace {

QString fixture(const char* name)
{
    return QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/ui/panels/fixtures/") + QString::fromUtf8(name);
}

class AsciiPanelTest : public ::testing::Test {
protected:
    AsciiPanelTest()
    {
        store_.setTheme(Theme::ascii);
        model_.setStore(&store_);
    }

    // The labels each group of the table shows, groups without rows left out.
    QStringList shownLabels()
    {
        QStringList out;
        ThemePanelModel probe;
        probe.setTable(QStringLiteral("ascii"));
        for (int g = 0; g < probe.groupCount(); ++g) {
            ThemePanelModel m;
            m.setStore(&store_);
            m.setTable(QStringLiteral("ascii"));
            m.setGroup(g);
            for (int r = 0; r < m.rowCount(); ++r)
                out << m.data(m.index(r), ThemePanelModel::LabelRole).toString();
        }
        return out;
    }

    void edit(const std::function<void(AsciiParameters&)>& change)
    {
        AsciiParameters ascii = store_.ascii();
        change(ascii);
        store_.setAscii(ascii);
    }

    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    SettingsStore store_{defaults_};
    AsciiPanelModel model_;
};

TEST_F(AsciiPanelTest, RowsFollowTheModeTheSwitchesAndTheChoices)
{
    using Labels = QStringList;
    const Labels common = {"Charset Source", "Optimized Set",   "Font",      "Density",
                           "Base Size",      "Size Randomness", "Hover Glow"};
    const Labels motion = {"Focus Radius", "Motion Response", "Pulse Amount", "Opacity"};
    const Labels shuffle = {"Hover Shuffle Speed", "Hover Shuffle Radius"};
    const struct Case {
        const char* name;
        std::function<void(AsciiParameters&)> setUp;
        Labels expected;
    } cases[] = {
        {"random, shuffle off: both shuffle rows all the same",
         [](AsciiParameters& a) { a.imageHoverShuffleEnabled = false; },
         Labels{"Content Mode"} + common + shuffle + motion},
        {"image, shuffle off, auto levels on",
         [](AsciiParameters& a) {
             a.mode = AsciiContentMode::image;
             a.imageHoverShuffleEnabled = false;
         },
         Labels{"Content Mode", "Image Source", "Image Sizing", "Auto Levels"} + common
             + Labels{"Hover Letter Shuffle", "Hover Scale"} + motion},
        {"image, shuffle on, auto levels off, original, custom charset",
         [](AsciiParameters& a) {
             a.mode = AsciiContentMode::image;
             a.imageAutoLevels = false;
             a.imageSizing = AsciiImageSizingMode::original;
             a.charsetMode = AsciiCharsetMode::custom;
         },
         Labels{"Content Mode", "Image Source", "Image Sizing", "Original Note", "Auto Levels", "Black Point",
                "White Point", "Gamma", "Charset Source", "Custom Charset", "Font", "Density", "Base Size",
                "Size Randomness", "Hover Glow", "Hover Letter Shuffle", "Hover Scale"}
             + shuffle + motion},
        {"image sized to fill: no note",
         [](AsciiParameters& a) {
             a.mode = AsciiContentMode::image;
             a.imageSizing = AsciiImageSizingMode::fill;
         },
         Labels{"Content Mode", "Image Source", "Image Sizing", "Auto Levels"} + common
             + Labels{"Hover Letter Shuffle", "Hover Scale"} + shuffle + motion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.setAscii(AsciiParameters{});
        edit(c.setUp);
        EXPECT_EQ(shownLabels(), c.expected);
    }
}

// Hidden rows keep their values and come back with them; the stored
// preset stays while the custom charset shows.
TEST_F(AsciiPanelTest, HidingARowWritesNothing)
{
    edit([](AsciiParameters& a) {
        a.mode = AsciiContentMode::image;
        a.imageAutoLevels = false;
        a.imageBlackPoint = 0.3f;
        a.charsetPreset = AsciiCharsetPreset::blocks;
    });
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    edit([](AsciiParameters& a) { a.imageAutoLevels = true; });
    edit([](AsciiParameters& a) { a.charsetMode = AsciiCharsetMode::custom; });
    EXPECT_EQ(hooks.count(), 2);
    edit([](AsciiParameters& a) { a.imageAutoLevels = false; });
    EXPECT_EQ(store_.ascii().imageBlackPoint, 0.3f);
    EXPECT_EQ(store_.ascii().charsetPreset, AsciiCharsetPreset::blocks);
    EXPECT_TRUE(shownLabels().contains("Black Point"));
}

// The custom charset is stored exactly as typed, the empty text too.
TEST_F(AsciiPanelTest, TheCustomCharsetIsStoredAsTyped)
{
    edit([](AsciiParameters& a) { a.charsetMode = AsciiCharsetMode::custom; });
    ThemePanelModel charset;
    charset.setStore(&store_);
    charset.setTable(QStringLiteral("ascii"));
    charset.setGroup(6);
    ASSERT_EQ(charset.rowCount(), 1);
    ASSERT_EQ(charset.data(charset.index(0), ThemePanelModel::LabelRole), "Custom Charset");
    for (const QString& typed : {QStringLiteral("  @@##  "), QString()}) {
        charset.setValue(0, typed);
        EXPECT_EQ(store_.ascii().charset, typed);
    }
}

// A real picture: path, then mode, then density, as three changes, from a
// file URL as the dialog gives it; the name line shows the file's name.
TEST_F(AsciiPanelTest, AChosenPictureIsStoredWithImageModeAndFullDensity)
{
    edit([](AsciiParameters& a) { a.density = 1.2f; });
    const QString path = fixture("petit café.png");
    std::vector<AsciiParameters> steps;
    QObject::connect(&store_, &SettingsStore::asciiChanged, &model_, [&] { steps.push_back(store_.ascii()); });
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);

    EXPECT_TRUE(model_.chooseImage(QUrl::fromLocalFile(path)));

    EXPECT_EQ(hooks.count(), 3);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].imagePath, path);
    EXPECT_EQ(steps[0].mode, AsciiContentMode::random);
    EXPECT_EQ(steps[1].mode, AsciiContentMode::image);
    EXPECT_EQ(steps[1].density, 1.2f);
    EXPECT_EQ(steps[2].density, 3.0f);
    EXPECT_EQ(model_.imageFileName(), "petit café.png");
    EXPECT_EQ(model_.imageError(), "");

    // A plain path is taken the same way.
    store_.setAscii(AsciiParameters{});
    EXPECT_TRUE(model_.chooseImage(path));
    EXPECT_EQ(store_.ascii().imagePath, path);
}

// A file that is no picture, one that is gone, a folder: refused with a
// reason, nothing written, the picture in use kept. The next good pick
// clears the reason.
TEST_F(AsciiPanelTest, AFileThatIsNoPictureIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(model_.chooseImage(fixture("petit café.png")));
    const AsciiParameters before = store_.ascii();
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {fixture("not-a-picture.png"), QStringLiteral("“not-a-picture.png” is not a picture Halcyonite can read.")},
        {fixture("gone.png"), QStringLiteral("“gone.png” is not there any more.")},
        {QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/ui/panels/fixtures"),
         QStringLiteral("“fixtures” is not a file.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
        QSignalSpy errors(&model_, &AsciiPanelModel::imageErrorChanged);
        EXPECT_FALSE(model_.chooseImage(QUrl::fromLocalFile(c.path)));
        EXPECT_EQ(hooks.count(), 0);
        EXPECT_EQ(store_.ascii(), before);
        EXPECT_EQ(model_.imageError(), c.error);
        EXPECT_EQ(model_.imageFileName(), "petit café.png");
    }
    EXPECT_TRUE(model_.chooseImage(fixture("petit café.png")));
    EXPECT_EQ(model_.imageError(), "");
}

// Nothing chosen, or a place that is no local file: no write, no reason.
TEST_F(AsciiPanelTest, NothingChosenChangesNothing)
{
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    for (const QVariant& chosen : {QVariant(), QVariant(QUrl()), QVariant(QString()),
                                   QVariant(QUrl(QStringLiteral("https://example.org/a.png"))), QVariant(7)}) {
        EXPECT_FALSE(model_.chooseImage(chosen));
    }
    EXPECT_EQ(hooks.count(), 0);
    EXPECT_EQ(model_.imageError(), "");
    EXPECT_EQ(store_.ascii(), AsciiParameters{});
}

// A reset takes the picture away: no name line until a new one is chosen.
TEST_F(AsciiPanelTest, AResetEmptiesTheNameLine)
{
    ASSERT_TRUE(model_.chooseImage(fixture("petit café.png")));
    QSignalSpy changed(&model_, &AsciiPanelModel::imageChanged);
    store_.resetThemeToDefaults();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model_.imageFileName(), "");
    EXPECT_FALSE(shownLabels().contains("Image Source"));
}

TEST(ChosenFiles, PathsFromTheDialogsAnswer)
{
    const struct {
        QVariant chosen;
        std::optional<QString> path;
    } cases[] = {
        {QUrl::fromLocalFile(QStringLiteral("/tmp/a b/é.png")), QStringLiteral("/tmp/a b/é.png")},
        {QStringLiteral("file:///tmp/a%20b.png"), QStringLiteral("/tmp/a b.png")},
        {QStringLiteral("/tmp/plain: path.png"), QStringLiteral("/tmp/plain: path.png")},
        {QStringLiteral("relative.png"), QStringLiteral("relative.png")},
        {QUrl(QStringLiteral("https://example.org/a.png")), std::nullopt},
        {QStringLiteral("https://example.org/a.png"), std::nullopt},
        {QString(), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosenLocalPath(c.chosen), c.path) << c.chosen.toString().toStdString();
}

TEST(ChosenFiles, TheLastPathComponentAsWritten)
{
    const struct {
        QString path;
        QString name;
    } cases[] = {
        {"/Users/me/Movies/clip.mov", "clip.mov"},
        {"/pictures/mon été 2024.jpg", "mon été 2024.jpg"},
        {"/pictures/folder/", "folder"},
        {"name-only.png", "name-only.png"},
        {"   ", "   "},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastPathComponent(c.path), c.name) << c.path.toStdString();
}

TEST(ChosenFiles, TheFilterOffersTheInstalledReadersAndAllFiles)
{
    const QStringList filters = pictureNameFilters();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].contains("*.png")) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains("*.jpg")) << filters[0].toStdString();
    EXPECT_EQ(filters[1], "All files (*)");
}

} // namespace
} // namespace halcyonite::ui
