// The liquid glass panel over a real settings store and main-window state:
// the wallpaper (a real picture goes to the desktop first and then into the
// record; a file that is no picture is refused in words), its name and
// hint, the chips that write again when pressed twice, the symbol pick's two
// edits, and the lens rows each switch and shape brings.

#include "ui/main/MainWindowFixture.h"

#include "ui/panels/LiquidGlassPanelModel.h"
#include "ui/panels/ThemePanelModel.h"

#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace halcyonite::ui {
namespace {

QString fixture(const char* name)
{
    return QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/ui/panels/fixtures/") + QString::fromUtf8(name);
}

class LiquidGlassPanelTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        test::MainWindowFixture::SetUp();
        settings->setTheme(Theme::liquidGlass);
        settings->setLiquidGlass(LiquidGlassParameters{});
        glass.setStore(settings.get());
        glass.setEditingState(&state->panelEditing());
    }

    QStringList lensRows()
    {
        QStringList out;
        for (int g : {1, 2}) {
            ThemePanelModel m;
            m.setStore(settings.get());
            m.setTable(QStringLiteral("liquidGlass"));
            m.setGroup(g);
            for (int r = 0; r < m.rowCount(); ++r)
                out << m.data(m.index(r), ThemePanelModel::LabelRole).toString();
        }
        return out;
    }

    void edit(const std::function<void(LiquidGlassParameters&)>& change)
    {
        LiquidGlassParameters g = settings->liquidGlass();
        change(g);
        settings->setLiquidGlass(g);
    }

    LiquidGlassPanelModel glass;
};

// The desktop gets the picture first, the record once after it.
TEST_F(LiquidGlassPanelTest, AChosenPictureBecomesTheDesktopsAndThenTheRecords)
{
    const QString path = fixture("petit café.png");
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    const std::size_t before = desktopPictures.size();
    std::size_t picturesWhenTheRecordChanged = 0;
    QObject::connect(settings.get(), &SettingsStore::liquidGlassChanged, &glass,
                     [&] { picturesWhenTheRecordChanged = desktopPictures.size(); });
    ASSERT_TRUE(glass.chooseWallpaper(QUrl::fromLocalFile(path)));
    EXPECT_EQ(picturesWhenTheRecordChanged, before + 1) << "the desktop first";
    ASSERT_EQ(desktopPictures.size(), before + 1);
    EXPECT_EQ(desktopPictures.back(), path);
    EXPECT_EQ(hooks.count(), 1);
    EXPECT_EQ(settings->liquidGlass().imagePath, path);
    EXPECT_EQ(glass.imageFileName(), "petit café.png");
    EXPECT_FALSE(glass.showsUploadHint());
    EXPECT_EQ(glass.imageError(), "");
}

TEST_F(LiquidGlassPanelTest, AFileThatIsNoPictureReachesNeitherTheDesktopNorTheRecord)
{
    ASSERT_TRUE(glass.chooseWallpaper(fixture("petit café.png")));
    const LiquidGlassParameters before = settings->liquidGlass();
    const std::size_t pictures = desktopPictures.size();
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    EXPECT_FALSE(glass.chooseWallpaper(QUrl::fromLocalFile(fixture("not-a-picture.png"))));
    EXPECT_FALSE(glass.chooseWallpaper(QVariant())); // cancelled
    EXPECT_EQ(hooks.count(), 0);
    EXPECT_EQ(desktopPictures.size(), pictures);
    EXPECT_EQ(settings->liquidGlass(), before);
    EXPECT_EQ(glass.imageError(), "“not-a-picture.png” is not a picture Halcyonite can read.");
}

// Without a window to ask, the record still takes the picture.
TEST_F(LiquidGlassPanelTest, WithoutAWindowTheRecordStillTakesThePicture)
{
    glass.setEditingState(nullptr);
    ASSERT_TRUE(glass.chooseWallpaper(fixture("petit café.png")));
    EXPECT_EQ(settings->liquidGlass().imagePath, fixture("petit café.png"));
    EXPECT_TRUE(desktopPictures.empty());
}

TEST_F(LiquidGlassPanelTest, TheNameAndTheHintFollowThePath)
{
    const struct {
        QString path;
        QString name;
        bool hint;
    } cases[] = {
        {"", "None", true},
        {"   ", "None", false},
        {"/home/me/Pictures/mon été 2024.jpg", "mon été 2024.jpg", false},
        {"/gone/away.png", "away.png", false}, // never checked once stored
    };
    for (const auto& c : cases) {
        edit([&](LiquidGlassParameters& g) { g.imagePath = c.path; });
        EXPECT_EQ(glass.imageFileName(), c.name) << c.path.toStdString();
        EXPECT_EQ(glass.showsUploadHint(), c.hint) << c.path.toStdString();
    }
}

// A reset keeps the picture: its name stays and the hint does not come back.
TEST_F(LiquidGlassPanelTest, AResetKeepsThePicture)
{
    ASSERT_TRUE(glass.chooseWallpaper(fixture("petit café.png")));
    edit([](LiquidGlassParameters& g) {
        g.imageSizing = LiquidGlassImageSizing::original;
        g.blur = 0.9f;
    });
    settings->resetThemeToDefaults();
    EXPECT_EQ(glass.imageFileName(), "petit café.png");
    EXPECT_FALSE(glass.showsUploadHint());
    EXPECT_EQ(glass.imageSizing(), "fill");
    EXPECT_EQ(settings->liquidGlass().blur, LiquidGlassParameters{}.blur);
}

// The chips write their case also when it is the one chosen: one change
// each; unknown texts and the symbol case are not the chips' to write.
TEST_F(LiquidGlassPanelTest, ChipsWriteAgainWhenPressedTwice)
{
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    glass.setImageSizing("fill");
    glass.setImageSizing("fill");
    glass.setLensShape("circle");
    EXPECT_EQ(hooks.count(), 3);
    glass.setImageSizing("stretch");
    glass.setLensShape("sfSymbol");
    glass.setLensShape("Circle");
    EXPECT_EQ(hooks.count(), 3);
    glass.setImageSizing("original");
    glass.setLensShape("hexagon");
    EXPECT_EQ(settings->liquidGlass().imageSizing, LiquidGlassImageSizing::original);
    EXPECT_EQ(settings->liquidGlass().lensShape, LiquidGlassLensShape::hexagon);
}

// A symbol: the name, then the shape, as two changes; a drawn shape later
// keeps the name for the picker to show.
TEST_F(LiquidGlassPanelTest, APickedSymbolIsTheNameThenTheShape)
{
    edit([](LiquidGlassParameters& g) { g.lensShape = LiquidGlassLensShape::hexagon; });
    std::vector<LiquidGlassParameters> steps;
    QObject::connect(settings.get(), &SettingsStore::liquidGlassChanged, &glass,
                     [&] { steps.push_back(settings->liquidGlass()); });
    glass.pickLensSymbol("star.fill");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].lensSymbol, "star.fill");
    EXPECT_EQ(steps[0].lensShape, LiquidGlassLensShape::hexagon);
    EXPECT_EQ(steps[1].lensShape, LiquidGlassLensShape::sfSymbol);
    EXPECT_EQ(glass.lensShape(), "sfSymbol") << "no drawn chip is selected";

    glass.setLensShape("diamond");
    EXPECT_EQ(glass.lensSymbol(), "star.fill");
    glass.pickLensSymbol("");
    EXPECT_EQ(settings->liquidGlass().lensSymbol, "") << "stored as it comes";
}

TEST_F(LiquidGlassPanelTest, LensRowsFollowTheSwitchAndTheShape)
{
    const QStringList switches = {"Cursor Lens", "Show Border"};
    const QStringList seven = {"Cursor Response",  "Lens Size",     "Cut Intensity", "Magnification",
                               "Refraction Boost", "Edge Softness", "Border Width"};
    EXPECT_EQ(lensRows(), switches + seven);
    glass.setLensShape("roundedSquare");
    EXPECT_EQ(lensRows(), switches + seven + QStringList{"Corner Radius"});
    glass.pickLensSymbol("drop.fill");
    EXPECT_EQ(lensRows(), switches + seven);
    const float response = settings->liquidGlass().cursorResponse;
    edit([](LiquidGlassParameters& g) {
        g.lensEnabled = false;
        g.lensShowBorder = false;
    });
    EXPECT_EQ(lensRows(), switches) << "the border switch stays with the lens off";
    EXPECT_EQ(settings->liquidGlass().cursorResponse, response);
}

} // namespace
} // namespace halcyonite::ui
