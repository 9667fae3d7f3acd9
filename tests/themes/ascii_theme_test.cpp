// The ASCII theme: its glyph list and the uniform block's atlas shape come
// from one function and agree with the atlas drawn; the atlas is ordered by
// ink and laid out with row 0 at the bottom; the picture of image mode is
// read only from regular files of bounded size, off the render thread, with
// its automatic levels; and the theme, drawn for real on llvmpipe through
// the renderer, shows characters that follow the field, the cursor and the
// picture.

#include <QDir>
#include <QFontInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "engine/FrameContext.h"
#include "engine/ThemeEngines.h"
#include "engine/UniformFill.h"
#include "engine/UniformFillRules.h"
#include "platform/FontCatalog.h"
#include "platform/gpu/Gpu.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "render/SharedFieldResources.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "support/ThemeTestSupport.h"
#include "themes/AsciiCellGrid.h"
#include "themes/AsciiCharset.h"
#include "themes/AsciiImage.h"
#include "themes/AsciiTheme.h"
#include "themes/CharacterAtlas.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::differingShare;
using testing::RenderHarness;
using testing::textureBytes;
using testing::visibleShare;

// The base for nearly every test here. Only the theme is set, so a test that needs one more value
// changed assigns it on the returned copy and leaves the rest at the snapshot's defaults.
SettingsSnapshot asciiSettings()
{
    SettingsSnapshot settings;
    settings.theme = Theme::ascii;
    return settings;
}

// Sets the mode together with the text, so the glyph list comes from the given string and not from
// the balanced preset that the default settings use.
SettingsSnapshot customCharset(const QString& charset)
{
    SettingsSnapshot settings = asciiSettings();
    settings.ascii.charsetMode = AsciiCharsetMode::custom;
    settings.ascii.charset = charset;
    return settings;
}

// Brightness of a frame as it shows over a black desktop.
double meanLight(const std::vector<Bgra>& pixels)
{
    // Alpha is not read. The pixels count as premultiplied, so over black the stored colour is
    // already what shows. The three weights add up to 1, which makes a white pixel count exactly
    // 1.0.
    double sum = 0.0;
    for (const Bgra& px : pixels)
        sum += (0.2126 * px.r + 0.7152 * px.g + 0.0722 * px.b) / 255.0;
    // An empty frame gives 0 and not 0 / 0, whose NaN would make every comparison in a test false.
    return pixels.empty() ? 0.0 : sum / double(pixels.size());
}

// Renders frames with the cursor gliding from `from` to `to` (shares of the
// display, top-left origin) so the field and the hover answer.
std::vector<Bgra> renderWithCursor(RenderHarness& harness, const SettingsSnapshot& settings, int frames, QPointF from,
                                   QPointF to, float startTime = 2.0f)
{
    return testing::renderFrames(harness,
                                 testing::sweepFrames(harness.frame(settings), {frames, startTime, from, to},
                                                      harness.width(), harness.height()));
}

// ---- One glyph list for the atlas and the uniform block -------------------

QStringList fallbackGlyphs()
{
    // In set order, as asciiAtlasGlyphs returns them. Ordering by ink is a later step and gives
    // another sequence for the same ten characters, " .-:*+=%#@" in the test of orderByInk below.
    return {" ", ".", ":", "-", "=", "+", "*", "#", "%", "@"};
}

// One charset with the list expected from it. The list is in order of first occurrence, and its
// length doubles as the expected glyph count.
struct GlyphListCase {
    const char* name;
    QString charset;
    QStringList glyphs;
};

TEST(AsciiGlyphs, TheAtlasListAndTheBlockCountAgreeForEveryCharset)
{
    // Strings are split into whole user-visible characters before repeats are dropped. "aAa  b"
    // has six characters and gives four glyphs; the flag case has four regional indicators and an
    // x, and gives two.
    const GlyphListCase cases[] = {
        {"repeats dropped, first occurrence wins", QStringLiteral("aAa  b"), {"a", "A", " ", "b"}},
        {"a letter with a combining accent is one glyph", QStringLiteral("e\u0301"), {"e\u0301"}},
        {"accented and plain letters differ", QStringLiteral("e\u0301ee\u0301"), {"e\u0301", "e"}},
        {"a flag is one glyph",
         QStringLiteral("\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7x"),
         {"\U0001F1EB\U0001F1F7", "x"}},
        {"white space other than the space is dropped", QStringLiteral("\tx\u00A0\u3000y\n"), {"x", "y"}},
        {"only the space", QStringLiteral("   "), {" "}},
        {"only tabs and line breaks: the fallback set", QStringLiteral("\t\n\r\n\t"), fallbackGlyphs()},
        {"empty: the fallback set", QString(), fallbackGlyphs()},
        {"a space with a combining mark is white space", QStringLiteral(" \u0301"), fallbackGlyphs()},
    };
    for (const GlyphListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The two functions serve two consumers: the list is what the atlas is drawn from, the
        // count is what the uniform block carries. Checking both against the same list keeps the
        // shader from choosing a glyph by a number that the atlas does not match.
        EXPECT_EQ(asciiAtlasGlyphs(c.charset), c.glyphs);
        EXPECT_EQ(asciiGlyphCount(c.charset), std::uint32_t(c.glyphs.size()));
    }
}

TEST(AsciiGlyphs, PresetsAreTheSameTextOnBothSides)
{
    // Goes through the enum's own case list, so a preset added there is compared without an edit
    // here. The glyph counts below name their presets one by one and do need an edit.
    for (const auto& preset : EnumTraits<AsciiCharsetPreset>::cases) {
        SCOPED_TRACE(std::string(preset.rawValue));
        EXPECT_EQ(asciiPresetCharset(preset.value), asciiCharsetPreset(preset.value));
    }
    // Other tests rest on these counts. 29 glyphs need four rows of eight (three hold only 24),
    // hence the 512 x 256 atlas of the default settings, and the nine blocks need two rows, hence
    // 512 x 128.
    EXPECT_EQ(asciiAtlasGlyphs(asciiPresetCharset(AsciiCharsetPreset::balanced)).size(), 29);
    EXPECT_EQ(asciiAtlasGlyphs(asciiPresetCharset(AsciiCharsetPreset::detailed)).size(), 43);
    EXPECT_EQ(asciiAtlasGlyphs(asciiPresetCharset(AsciiCharsetPreset::blocks)).size(), 9);
}

TEST(AsciiGlyphs, AWallOfTextIsCutToWhatAnAtlasTextureCanHold)
{
    QString wall;
    // 3000 consecutive scalars, no two alike, so dropping repeats shortens nothing and only the
    // limit can cut the list.
    for (char32_t scalar = 0x4E00; scalar < 0x4E00 + 3000; ++scalar)
        wall += QString::fromUcs4(&scalar, 1);
    const QStringList glyphs = asciiAtlasGlyphs(wall);
    ASSERT_EQ(glyphs.size(), kMaxAsciiAtlasGlyphs);
    // The cut keeps the start of the text: the first scalar is still the first glyph.
    EXPECT_EQ(glyphs.front(), QString(QChar(0x4E00)));
    EXPECT_EQ(asciiGlyphCount(wall), std::uint32_t(kMaxAsciiAtlasGlyphs));
    // Calls draw with the finished list rather than build with a key, so the size below follows
    // from the number of glyphs alone.
    const QImage atlas = CharacterAtlas::draw(glyphs, CharacterAtlas::glyphFont(QStringLiteral("Menlo")));
    // Eight columns by 128 rows of 64 texels, which is room for 1024 glyphs. All 3000 would need
    // 375 rows, a picture 24000 texels high.
    EXPECT_EQ(atlas.size(), QSize(512, 8192));
}

// The renderer's block and the engine's atlas, frame by frame: the grid the
// shader is told about is the grid the atlas was drawn in.
TEST(AsciiGlyphs, TheRenderersBlockDescribesTheAtlasTheEngineDrew)
{
    RenderHarness harness(32, 24);
    // The engine inside the harness's own renderer, not a separate one: the block and the atlas
    // compared below must come from the same frames.
    const AsciiTheme& engine = *harness.renderer().themeEngines().ascii;
    // The lists have 1, 10 (the fallback set), 1, 4 and 10 glyphs, so both single-row and
    // multi-row atlases are covered, as well as a charset that is dropped entirely.
    const QString charsets[] = {QStringLiteral("e\u0301"), QStringLiteral("\t\n"), QStringLiteral("   "),
                                QStringLiteral("e\u0301e\u0301a b"), QStringLiteral("abcdefghij")};
    for (const QString& charset : charsets) {
        SCOPED_TRACE(charset.toStdString());
        const SettingsSnapshot settings = customCharset(charset);
        // A frame has to be drawn first, because the engine takes in the new charset while
        // rendering. Without it the texture read below would still belong to the previous charset.
        harness.render(settings, 1);
        FrameContext frame = harness.frame(settings);
        DisplayContext display = harness.surface().context;
        const SimulationUniforms block = harness.renderer().fillUniforms(frame, display);
        // Fetched again for each charset, since a changed key makes the engine replace its
        // texture.
        const gpu::Texture& atlas = *engine.atlasTexture();
        EXPECT_EQ(atlas.width(), 64 * block.asciiAtlasColumns);
        EXPECT_EQ(atlas.height(), 64 * block.asciiAtlasRows);
        EXPECT_EQ(block.asciiGlyphCount, std::uint32_t(asciiAtlasGlyphs(charset).size()));
        // The last row holds at least one glyph. With ten glyphs in eight columns and two rows
        // this reads 10 > 8; a third, blank row would make it 10 > 16 and fail.
        EXPECT_GT(block.asciiGlyphCount, block.asciiAtlasColumns * (block.asciiAtlasRows - 1));
    }
}

// ---- The atlas ------------------------------------------------------------

TEST(CharacterAtlas, OrdersTheDefaultCharsetByInk)
{
    // The default font, Menlo, is drawn in DejaVu Sans Mono here.
    const QFont font = CharacterAtlas::glyphFont(QStringLiteral("Menlo"));
    // The order expected below is a property of this font's shapes. With another font substituted
    // it would differ for no fault of the sorting, so the test stops here.
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans Mono"));
    const QStringList glyphs = asciiAtlasGlyphs(QStringLiteral(" .:-=+*#%@"));
    const QStringList ordered = CharacterAtlas::orderByInk(glyphs, font);
    EXPECT_EQ(ordered.join(QString()), QStringLiteral(" .-:*+=%#@"));
    // Below any possible coverage, so the first glyph passes the comparison even with no ink at
    // all.
    float previous = -1.0f;
    for (const QString& glyph : ordered) {
        const float ink = CharacterAtlas::inkCoverage(glyph, font);
        // Equal ink is allowed between neighbours; the next test settles in which order such
        // glyphs come.
        EXPECT_GE(ink, previous) << glyph.toStdString();
        EXPECT_LE(ink, 1.0f);
        previous = ink;
    }
    EXPECT_EQ(CharacterAtlas::inkCoverage(QStringLiteral(" "), font), 0.0f);
}

TEST(CharacterAtlas, EqualInkKeepsSetOrder)
{
    const QFont font = CharacterAtlas::glyphFont(QStringLiteral("Menlo"));
    // A zero-width space and the space both leave no ink.
    const QString zeroWidth = QStringLiteral("\u200B");
    // The inked # moves from first to last while the two blank glyphs keep the order they were
    // given in. The second check swaps those two, so a sort that broke ties by character code
    // would fail one of the checks.
    EXPECT_EQ(CharacterAtlas::orderByInk({"#", zeroWidth, " "}, font), QStringList({zeroWidth, " ", "#"}));
    EXPECT_EQ(CharacterAtlas::orderByInk({"#", " ", zeroWidth}, font), QStringList({" ", zeroWidth, "#"}));
}

// Coverage of one 64 x 64 cell of an atlas image, counted from the bottom.
float cellInk(const QImage& atlas, int column, int rowFromBottom)
{
    // Image rows count from the top and atlas rows from the bottom. In an atlas 128 high, row 0
    // starts at y = 128 - 64 = 64 and row 1 at y = 0.
    const int top = atlas.height() - (rowFromBottom + 1) * 64;
    double sum = 0.0;
    for (int y = top; y < top + 64; ++y)
        for (int x = column * 64; x < column * 64 + 64; ++x)
            sum += qAlpha(atlas.pixel(x, y));
    // Divides by the alpha sum of a fully opaque cell, 4096 texels of 255, so the result runs from
    // 0 to 1.
    return float(sum / (64.0 * 64.0 * 255.0));
}

TEST(CharacterAtlas, BlocksFillEightColumnsAndTwoRowsFromTheBottomLeft)
{
    // Runs the whole path from a key (charset text and font name) to the picture: listing the
    // glyphs, ordering them by ink and drawing them.
    const QImage atlas = CharacterAtlas::build({asciiPresetCharset(AsciiCharsetPreset::blocks), "Menlo"});
    // Fatal, because the checks below read cells and a pixel at fixed places that exist only in a
    // picture of this size.
    ASSERT_EQ(atlas.size(), QSize(512, 128));
    EXPECT_EQ(cellInk(atlas, 0, 0), 0.0f) << "the space is glyph 0, bottom left";
    // Strictly more ink in each cell than in the one to its left, which shows both the order by
    // ink and that a row fills from left to right.
    for (int column = 1; column < 8; ++column)
        EXPECT_GT(cellInk(atlas, column, 0), cellInk(atlas, column - 1, 0)) << column;
    EXPECT_GT(cellInk(atlas, 0, 1), cellInk(atlas, 7, 0)) << "the full block is glyph 8, top left";
    for (int column = 1; column < 8; ++column)
        EXPECT_EQ(cellInk(atlas, column, 1), 0.0f) << "cells past the last glyph are transparent";
    // White, premultiplied: colour equals coverage.
    const QRgb full = atlas.pixel(32, 32);
    EXPECT_EQ(qAlpha(full), 255);
    EXPECT_EQ(qRed(full), 255);
}

TEST(CharacterAtlas, AnUnknownFontDrawsInTheMonospacedSystemFont)
{
    const QFont system = platform::FontCatalog::monospacedSystemFont(CharacterAtlas::fontPointSize);
    for (const QString& name : {QStringLiteral("No Such Font 7f3a"), QString(), QStringLiteral("monospace")}) {
        SCOPED_TRACE(name.toStdString());
        const QFont font = CharacterAtlas::glyphFont(name);
        // QFontInfo reports the family the system really matched, while QFont::family() would give
        // back the name asked for, known or not.
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(system).family());
        EXPECT_FALSE(QFontInfo(font).bold());
        // Read with pointSizeF because the size has a fraction, which pointSize() would round
        // away.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 52.48);
    }
}

// ---- Automatic levels -----------------------------------------------------

QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

TEST(AsciiImageLevels, FollowTheDarkestAndBrightestTwoPercent)
{
    struct Case {
        const char* name;
        QImage image;
        AsciiImageLevels levels;
    };
    // Each of the 256 greys fills one column of four pixels, 1024 in all, so the share of pixels
    // up to a given grey can be counted by hand.
    QImage ramp(256, 4, QImage::Format_RGBA8888_Premultiplied);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 4; ++y)
            ramp.setPixel(x, y, qRgba(x, x, x, 255));
    // 2 % is 20.48, cut to 20. Bins 0 to 3 hold 16 pixels and bins 0 to 4 hold 20, so bin 4 is the
    // first to reach it.
    const float rampBlack = 4.0f / 255.0f;   // 2 % of 1024 pixels: 20, reached in bin 4
    // 98 % is 1003.52, cut to 1003. Up to bin 249 there are 1000 pixels, up to bin 250 there are
    // 1004.
    const float rampWhite = 250.0f / 255.0f; // 98 %: 1003, reached in bin 250
    // Where the ramp's middle lands between the two points: (127.5 - 4) / (250 - 4), about 0.502.
    // The expected gamma is the power that brings this value to one half, ln 0.5 / ln 0.502, about
    // 1.006, well inside the limits of 0.6 and 1.8.
    const float rampX = (127.5f / 255.0f - rampBlack) / (rampWhite - rampBlack);
    const Case cases[] = {
        {"opaque black: a band around the middle, gamma at its floor",
         filled(100, 100, Qt::black),
         {0.0f, 0.2f, 0.6f, 0.0f}},
        {"transparent counts as black", filled(10, 10, Qt::transparent), {0.0f, 0.2f, 0.6f, 0.0f}},
        {"opaque white: the top band, gamma at its ceiling", filled(100, 100, Qt::white), {0.8f, 1.0f, 1.8f, 0.0f}},
        {"a ramp spans almost everything",
         ramp,
         {rampBlack, rampWhite, std::clamp(-0.6931472f / std::log(rampX), 0.6f, 1.8f), 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AsciiImageLevels levels = AsciiImage::autoLevels(c.image);
        // In order: black point, white point, gamma and an unused fourth value, which is 0 in
        // every case here.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(levels[i], c.levels[i], 1e-4) << i;
    }
}

// ---- The engine on the GPU ------------------------------------------------

class AsciiEngineTest : public ::testing::Test {
protected:
    // The renderer hands its engines out as const. The cast lets a test feed settings to, and wait
    // for, the very engine that draws the harness's frames.
    AsciiTheme& engine() { return const_cast<AsciiTheme&>(*harness.renderer().themeEngines().ascii); }

    // The file format follows from the name's suffix. The save is checked with EXPECT because the
    // fatal ASSERT macros only work in functions that return void.
    QString writePicture(const QString& name, const QImage& image)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // For content that is not a picture, whatever the suffix says. The QFile is closed on return,
    // so the bytes are written out before a test passes the path on.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The density lies above the default to get smaller cells, so that a frame of only 96 x 64
    // pixels samples the picture with enough characters to show its colours.
    SettingsSnapshot imageSettings(const QString& path)
    {
        SettingsSnapshot settings = asciiSettings();
        settings.ascii.mode = AsciiContentMode::image;
        settings.ascii.imagePath = path;
        settings.ascii.density = 3.0f;
        return settings;
    }

    // Takes the settings in and waits for the picture, as frames would.
    void take(const SettingsSnapshot& settings)
    {
        // The order matters: updateResources takes in the path and finishImageLoad waits for the
        // loading it started. Without the wait the checks would race with the load and could see
        // the state before it.
        engine().updateResources(settings);
        engine().finishImageLoad();
    }

    // Red grows to the right and green downwards, each reaching exactly 255 at the far edge: in a
    // picture 64 wide, x = 63 gives 63 * 255 / 63. Both sides must be at least 2, or the division
    // is by zero.
    static QImage gradient(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 90));
        return image;
    }

    // Declared before the harness and so destroyed after it: the engine is gone before the folder
    // with its pictures is deleted.
    QTemporaryDir folder;
    // The pixel loops and the expected sizes in these tests repeat 96 and 64 as plain numbers, so
    // they have to change along with this size.
    RenderHarness harness{96, 64};
};

TEST_F(AsciiEngineTest, StartsWithOneWhiteFallbackForBothTextures)
{
    // Compares the textures themselves, not their content: one object stands in for both until
    // something is loaded.
    EXPECT_EQ(engine().atlasTexture(), engine().imageTexture());
    EXPECT_EQ(engine().atlasTexture()->width(), 1u);
    EXPECT_EQ(textureBytes(*engine().atlasTexture()), (std::vector<std::uint8_t>{255, 255, 255, 255}));
    // 0 x 0 means that no picture is chosen. A picture that could not be read gives 1 x 1 instead,
    // so the two states stay apart although both show the white texel.
    EXPECT_EQ(engine().imageSize(), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(engine().imageLevels(), kNeutralAsciiImageLevels);
    EXPECT_TRUE(engine().atlasKey().charset.isEmpty());
    EXPECT_TRUE(engine().imagePath().isEmpty());
}

TEST_F(AsciiEngineTest, DefaultSettingsDrawAFieldOfCharacters)
{
    const auto first = renderWithCursor(harness, asciiSettings(), 6, {0.3, 0.5}, {0.6, 0.5});
    ASSERT_EQ(first.size(), 96u * 64u);
    // Bounded on both sides, so neither a blank frame nor one filled all over passes as a field of
    // characters.
    EXPECT_GT(visibleShare(first), 0.05);
    EXPECT_LT(visibleShare(first), 0.9);
    EXPECT_GT(meanLight(first), 0.01);
    // The balanced preset in Menlo's stand-in: 29 glyphs, 8 columns, 4 rows.
    EXPECT_EQ(engine().atlasTexture()->width(), 512u);
    EXPECT_EQ(engine().atlasTexture()->height(), 256u);
    // The key holds the text of the preset, not its name, so the atlas depends only on the
    // characters and the font.
    EXPECT_EQ(engine().atlasKey(), (AtlasKey{asciiPresetCharset(AsciiCharsetPreset::balanced), "Menlo"}));
    // It lives: a second later the characters have moved on.
    const auto later = renderWithCursor(harness, asciiSettings(), 1, {0.6, 0.5}, {0.6, 0.5}, 9.0f);
    EXPECT_GT(differingShare(first, later), 0.05);
}

TEST_F(AsciiEngineTest, CharsetAndFontChangesRebuildTheAtlasOnceAndOtherThemesKeepIt)
{
    harness.render(asciiSettings(), 1);
    const auto balanced = engine().atlasTexture();
    // Taken with the same cursor and start time as customFrame below, so that the difference
    // between the two is due to the characters.
    const auto balancedFrame = renderWithCursor(harness, asciiSettings(), 1, {0.5, 0.5}, {0.5, 0.5}, 4.0f);

    const SettingsSnapshot custom = customCharset(QStringLiteral(" xX#"));
    harness.render(custom, 1);
    const auto customAtlas = engine().atlasTexture();
    // A new texture object shows that a rebuild took place; the later checks use the same
    // comparison the other way round to show that none did.
    EXPECT_NE(customAtlas, balanced);
    // Four glyphs give a single row of four cells, 4 * 64 by 64: the atlas is not padded to eight
    // columns.
    EXPECT_EQ(customAtlas->width(), 256u);
    EXPECT_EQ(customAtlas->height(), 64u);
    const auto customFrame = renderWithCursor(harness, custom, 1, {0.5, 0.5}, {0.5, 0.5}, 4.0f);
    EXPECT_GT(differingShare(balancedFrame, customFrame), 0.05);

    harness.render(custom, 2);
    EXPECT_EQ(engine().atlasTexture(), customAtlas) << "an unchanged key rebuilds nothing";

    SettingsSnapshot contour = custom;
    contour.theme = Theme::contour;
    // Two switches are tested at once: drawing the other theme must not drop the atlas, and coming
    // back with the same key must not build it again.
    harness.render(contour, 1);
    harness.render(custom, 1);
    EXPECT_EQ(engine().atlasTexture(), customAtlas) << "another theme in between rebuilds nothing";

    SettingsSnapshot serif = custom;
    serif.ascii.fontName = QStringLiteral("DejaVu Serif");
    harness.render(serif, 1);
    // Compares bytes rather than objects. A new object would only show a rebuild, while different
    // bytes show that the glyphs were drawn in the other font.
    EXPECT_NE(textureBytes(*engine().atlasTexture()), textureBytes(*customAtlas));
}

TEST_F(AsciiEngineTest, AnUnknownFontDrawsWithTheMonospacedSystemFontWithoutAnError)
{
    SettingsSnapshot settings = customCharset(QStringLiteral(".oO@"));
    settings.ascii.fontName = QStringLiteral("Not A Font 1");
    ASSERT_NO_THROW(harness.render(settings, 1));
    const auto first = engine().atlasTexture();
    // A second unknown name ends in the same substitute font but makes another key, and it is the
    // key that decides about a rebuild.
    settings.ascii.fontName = QStringLiteral("Not A Font 2");
    harness.render(settings, 1);
    EXPECT_NE(engine().atlasTexture(), first) << "the key changed, so the atlas was built again";
    // Now the substitute is asked for by its real name. Only the family is taken from this font,
    // so the 12 points have no effect on the atlas.
    settings.ascii.fontName = QFontInfo(platform::FontCatalog::monospacedSystemFont(12)).family();
    harness.render(settings, 1);
    // Equal texels under a different key: the unknown name was really drawn in the monospaced
    // system font.
    EXPECT_EQ(textureBytes(*engine().atlasTexture()), textureBytes(*first));
    EXPECT_GT(visibleShare(harness.pixels()), 0.02);
}

TEST_F(AsciiEngineTest, APictureBringsItsSizeLevelsAndLook)
{
    const QImage picture = gradient(64, 32);
    const QString path = writePicture(QStringLiteral("gradient.png"), picture);
    // Drawn before the picture is loaded, with the same cursor and time as pictureFrame, as the
    // look that the picture has to change.
    const auto randomFrame = renderWithCursor(harness, asciiSettings(), 1, {0.1, 0.1}, {0.1, 0.1}, 4.0f);

    const SettingsSnapshot settings = imageSettings(path);
    take(settings);
    EXPECT_EQ(engine().imagePath(), path);
    EXPECT_EQ(engine().imageSize(), (std::array<float, 2>{64.0f, 32.0f}));
    // Computed from the picture in memory, while the engine read it back from the file. PNG keeps
    // every pixel, so the two must agree.
    const AsciiImageLevels expected = AsciiImage::autoLevels(picture);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(engine().imageLevels()[i], expected[i], 1e-6);
    EXPECT_EQ(engine().imageTexture()->width(), 64u);

    const auto pictureFrame = renderWithCursor(harness, settings, 1, {0.1, 0.1}, {0.1, 0.1}, 4.0f);
    EXPECT_GT(differingShare(randomFrame, pictureFrame), 0.1);
    // The picture's colours: red grows to the right, so the right half is redder.
    double leftRed = 0, rightRed = 0;
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 96; ++x)
            (x < 48 ? leftRed : rightRed) += harness.pixelAt(x, y).r;
    // In the picture itself the right half has about three times the red of the left. The factor
    // of 1.5 leaves room for the gaps between characters and for their varied sizes.
    EXPECT_GT(rightRed, leftRed * 1.5);

    // The block carries what the engine found.
    FrameContext frame = harness.frame(settings);
    const SimulationUniforms block = harness.renderer().fillUniforms(frame, harness.surface().context);
    EXPECT_EQ(block.asciiImageSize.x, 64.0f);
    // An exact comparison is right here: the block has to carry the engine's gamma on, not compute
    // one of its own.
    EXPECT_EQ(block.asciiImageLevels.z, expected[2]);
    EXPECT_EQ(block.asciiHasImage, 1u);
    EXPECT_EQ(block.asciiModeImage, 1u);
}

TEST_F(AsciiEngineTest, APictureThatCannotBeReadShowsTheFallbackAndClearingShowsNone)
{
    // The suffix promises a PNG but the content is text, so the file opens normally and fails only
    // when it is decoded.
    const QString notAPicture = writeFile(QStringLiteral("notes.png"), "these are not pixels");
    take(imageSettings(notAPicture));
    // 1 x 1 is the size of the white fallback texel that is now the picture.
    EXPECT_EQ(engine().imageSize(), (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_EQ(engine().imageLevels(), kNeutralAsciiImageLevels);
    EXPECT_EQ(textureBytes(*engine().imageTexture()), (std::vector<std::uint8_t>{255, 255, 255, 255}));

    // An empty path takes the failed picture away as well: the size returns to 0 x 0, as at the
    // start.
    take(imageSettings(QString()));
    EXPECT_EQ(engine().imageSize(), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(engine().imageTexture()->width(), 1u);
}

TEST_F(AsciiEngineTest, AReplacedFileBehindTheSamePathIsNotReloaded)
{
    // The sides are swapped in the replacement, 40 x 20 against 20 x 40, so a reload would show in
    // the size as well as in the texture.
    const QString path = writePicture(QStringLiteral("picture.png"), gradient(40, 20));
    take(imageSettings(path));
    const auto texture = engine().imageTexture();
    // The call inside the check is what overwrites the file; the returned path confirms that the
    // same name was used.
    ASSERT_TRUE(writePicture(QStringLiteral("picture.png"), gradient(20, 40)) == path);
    take(imageSettings(path));
    // The path alone decides about loading. A picture changed on disk is not noticed while the
    // setting stays the same.
    EXPECT_EQ(engine().imageTexture(), texture);
    EXPECT_EQ(engine().imageSize(), (std::array<float, 2>{40.0f, 20.0f}));
}

// Paths that are not regular files of bounded size are refused when opened
// (a FIFO without a writer would otherwise block the open forever, a sparse
// file of 2 GB would be read whole), and the theme draws on with the
// fallback picture.
TEST_F(AsciiEngineTest, FifosDirectoriesAndHugeFilesAreRefusedAndTheThemeStillDraws)
{
    // All three names end in .png, so a check of the suffix alone would let them through.
    const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString directory = folder.filePath(QStringLiteral("pictures.png"));
    ASSERT_TRUE(QDir().mkpath(directory));
    const QString sparse = folder.filePath(QStringLiteral("huge.png"));
    {
        // The inner block closes the file before the engine is asked to open it.
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(64, 'x')), 64);
        // The cast comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit
        // int can hold. Growing the file this way leaves a hole, so the disk does not have to hold
        // 2 GB.
        ASSERT_TRUE(file.resize(qint64(2) << 30)) << "a sparse file of 2 GB";
    }
    for (const QString& path : {fifo, directory, sparse}) {
        SCOPED_TRACE(path.toStdString());
        const SettingsSnapshot settings = imageSettings(path);
        // If opening the FIFO blocked, the wait for the load would never end, so that failure
        // shows as a hanging test and not as a failed check.
        take(settings);
        EXPECT_EQ(engine().imageSize(), (std::array<float, 2>{1.0f, 1.0f}));
        EXPECT_EQ(engine().imageLevels(), kNeutralAsciiImageLevels);
        const auto frame = renderWithCursor(harness, settings, 1, {0.5, 0.5}, {0.5, 0.5}, 3.0f);
        EXPECT_GT(visibleShare(frame), 0.05);
        // Goes back to no picture before the next path. Otherwise the 1 x 1 size left by this one
        // could pass for the result of the next.
        take(imageSettings(QString()));
    }
}

TEST_F(AsciiEngineTest, CharactersGatherLightAroundTheCursor)
{
    SettingsSnapshot settings = customCharset(QStringLiteral(" .:oO@"));
    settings.ascii.focusRadius = 0.3f;
    // The cursor ends at 0.25 of 96 pixels, column 24, which is the middle of the near band.
    const auto frame = renderWithCursor(harness, settings, 4, {0.2, 0.5}, {0.25, 0.5}, 5.0f);
    // Light in the band of columns around the cursor against the far side.
    double near = 0, far = 0;
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 96; ++x) {
            const Bgra px = harness.pixelAt(x, y);
            const double light = px.r + px.g + px.b;
            // Columns 12 to 35 and 72 to 95: both bands are 24 wide, so their sums can be compared
            // without dividing by an area.
            if (x >= 12 && x < 36)
                near += light;
            else if (x >= 72)
                far += light;
        }
    }
    EXPECT_GT(near, far * 1.3);
    (void)frame;
}

// Every field of the record changes the picture. Each case draws on a fresh
// renderer so the field starts alike and only the one setting differs.
TEST(AsciiSettings, EverySettingChangesThePicture)
{
    using Change = void (*)(SettingsSnapshot&);
    // Each case is a function that changes a copy of one of two base settings; imageMode tells
    // which base, and so also which frame the result is compared with.
    struct Case {
        const char* name;
        bool imageMode;
        Change change;
    };
    QTemporaryDir folder;
    // Narrower than the display, so fitting and filling differ.
    QImage picture(40, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(40 + x * 3, 200 - y * 4, 60 + (x * y) % 150));
    const QString path = folder.filePath(QStringLiteral("scene.png"));
    ASSERT_TRUE(picture.save(path));

    // Every value has to differ from the one in its base, or the case draws the base again and
    // fails. A changed default can therefore require another value here.
    const Case cases[] = {
        {"density", false, [](SettingsSnapshot& s) { s.ascii.density = 2.0f; }},
        {"base size", false, [](SettingsSnapshot& s) { s.ascii.baseSize = 1.6f; }},
        {"size randomness", false, [](SettingsSnapshot& s) { s.ascii.sizeRandomness = 1.0f; }},
        {"hover scale", false, [](SettingsSnapshot& s) { s.ascii.hoverScale = 2.5f; }},
        {"hover glow", false, [](SettingsSnapshot& s) { s.ascii.hoverGlowEnabled = false; }},
        {"shuffle speed", false, [](SettingsSnapshot& s) { s.ascii.hoverShuffleSpeed = 0.5f; }},
        {"shuffle radius", false, [](SettingsSnapshot& s) { s.ascii.hoverShuffleRadius = 0.6f; }},
        {"motion response", false, [](SettingsSnapshot& s) { s.ascii.motionInfluence = 0.0f; }},
        {"focus radius", false, [](SettingsSnapshot& s) { s.ascii.focusRadius = 0.6f; }},
        {"pulse", false, [](SettingsSnapshot& s) { s.ascii.pulseAmount = 1.0f; }},
        {"opacity", false, [](SettingsSnapshot& s) { s.ascii.opacity = 0.3f; }},
        {"charset preset", false, [](SettingsSnapshot& s) { s.ascii.charsetPreset = AsciiCharsetPreset::blocks; }},
        {"tint", false,
         [](SettingsSnapshot& s) {
             s.tint = {1.0f, 0.3f, 0.2f};
         }},
        {"colour brightness", false, [](SettingsSnapshot& s) { s.lineBrightness = 1.0f; }},
        {"behaviour intensity", false, [](SettingsSnapshot& s) { s.masterIntensity = 1.2f; }},
        {"manual levels", true,
         [](SettingsSnapshot& s) {
             s.ascii.imageAutoLevels = false;
             s.ascii.imageBlackPoint = 0.4f;
         }},
        {"white point", true,
         [](SettingsSnapshot& s) {
             s.ascii.imageAutoLevels = false;
             s.ascii.imageWhitePoint = 0.5f;
         }},
        {"gamma", true,
         [](SettingsSnapshot& s) {
             s.ascii.imageAutoLevels = false;
             s.ascii.imageGamma = 2.0f;
         }},
        {"image sizing fill", true, [](SettingsSnapshot& s) { s.ascii.imageSizing = AsciiImageSizingMode::fill; }},
        {"image sizing original", true,
         [](SettingsSnapshot& s) { s.ascii.imageSizing = AsciiImageSizingMode::original; }},
        {"image shuffle", true, [](SettingsSnapshot& s) { s.ascii.imageHoverShuffleEnabled = false; }},
    };
    auto draw = [&](const SettingsSnapshot& settings) {
        // A new harness for each drawing, as the field carries over from frame to frame and a
        // shared one would let an earlier case leave its mark on the next.
        RenderHarness harness(96, 64);
        AsciiTheme& engine = const_cast<AsciiTheme&>(*harness.renderer().themeEngines().ascii);
        // The picture is loaded before the first frame, so all three frames show it. Left to the
        // frames, the moment it arrives would vary from run to run.
        engine.updateResources(settings);
        engine.finishImageLoad();
        return renderWithCursor(harness, settings, 3, {0.35, 0.45}, {0.5, 0.5}, 3.0f);
    };
    SettingsSnapshot randomBase = asciiSettings();
    // Set in both bases so that characters shuffle in a fixed area around the cursor, where the
    // cases on shuffling have something to change.
    randomBase.ascii.hoverShuffleRadius = 0.3f;
    SettingsSnapshot imageBase = asciiSettings();
    imageBase.ascii.mode = AsciiContentMode::image;
    imageBase.ascii.imagePath = path;
    imageBase.ascii.density = 2.0f;
    imageBase.ascii.hoverShuffleRadius = 0.3f;
    const auto randomFrame = draw(randomBase);
    const auto imageFrame = draw(imageBase);
    // The comparison is exact, pixel for pixel. The small threshold below means something only
    // because two drawings with the same settings do not differ at all.
    EXPECT_EQ(randomFrame, draw(randomBase)) << "drawing is repeatable, so a difference is the setting's";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSnapshot changed = c.imageMode ? imageBase : randomBase;
        c.change(changed);
        // 0.002 of 96 x 64 pixels is 12.3, so at least 13 pixels must change. The bar is low
        // because some settings act only near the cursor.
        EXPECT_GT(differingShare(c.imageMode ? imageFrame : randomFrame, draw(changed)), 0.002);
    }
}

// ---- What each cell shows, described once a frame -------------------------

const gpu::Texture* cellTexture(RenderHarness& harness)
{
    // Looks the display up without adding it, so asking before the first frame gives null and
    // leaves the builder's table as it was.
    const auto& table = harness.renderer().sharedFieldBuilder().resourcesByDisplay;
    const auto found = table.find(RenderHarness::defaultDisplayID);
    return found == table.end() ? nullptr : found->second.asciiCellTexture.get();
}

gpu::Size sizeOf(const gpu::Texture* texture)
{
    // Null becomes an empty size, so a missing texture shows as a failed comparison and not as a
    // crash.
    return texture ? gpu::Size{texture->width(), texture->height(), 1} : gpu::Size{};
}

// The display's drawable and frame resized alike (or only the drawable, for
// another backing scale).
void resize(RenderHarness& harness, std::uint32_t width, std::uint32_t height, QSizeF points)
{
    // The drawable is in pixels and the frames are in points. 320 x 96 pixels on 160 x 48 points
    // is a display at scale 2, and the same pixels on 320 x 96 points one at scale 1.
    harness.surface().layer->setDrawableSize(width, height);
    harness.surface().context.frameGlobal = QRectF(QPointF(0, 0), points);
    harness.surface().context.visibleFrameGlobal = harness.surface().context.frameGlobal;
}

TEST(AsciiCells, TheCellTextureFollowsTheDrawableAndTheDensity)
{
    RenderHarness harness(96, 64);
    SettingsSnapshot settings = asciiSettings();
    harness.render(settings, 1);
    const gpu::Texture* first = cellTexture(harness);
    ASSERT_NE(first, nullptr);
    // 96 x 64 points of 12 x 20 point cells: 8 x 3.2, the ring and one more.
    EXPECT_EQ(sizeOf(first), (gpu::Size{(8 + 3) * 4, 4 + 3, 1}));
    EXPECT_EQ(first->pixelFormat(), gpu::PixelFormat::rgba32Float);
    harness.render(settings, 2);
    // The same address means the texture was reused: nothing is allocated per frame while drawable
    // and density stay as they are.
    EXPECT_EQ(cellTexture(harness), first) << "an unchanged drawable keeps its texture";

    settings.ascii.density = 3.0f;
    harness.render(settings, 1);
    const gpu::Size dense = sizeOf(cellTexture(harness));
    // The expected size comes from the function that ascii_cell_grid_test.cpp checks against
    // worked numbers, so this line tests only that the renderer uses it.
    EXPECT_EQ(dense, AsciiCellGrid::forDrawable({96, 64, 1}, 96, 64, 3.0f, 16384).textureSize());
    EXPECT_GT(dense.width, first->width());
    EXPECT_GT(dense.height, first->height());

    resize(harness, 160, 48, {160, 48});
    harness.render(settings, 1);
    EXPECT_EQ(sizeOf(cellTexture(harness)),
              AsciiCellGrid::forDrawable({160, 48, 1}, 160, 48, 3.0f, 16384).textureSize());
    EXPECT_GT(harness.presentedFrames(), 0);
    EXPECT_GT(visibleShare(harness.pixels()), 0.02) << "characters drawn at the new size";

    // Twice the pixels on the same points: the same cells.
    resize(harness, 320, 96, {160, 48});
    harness.render(settings, 1);
    // The expected grid is that of a 160 x 48 drawable at scale 1, although this one has 320 x 96
    // pixels: cells are counted in points.
    EXPECT_EQ(sizeOf(cellTexture(harness)),
              AsciiCellGrid::forDrawable({160, 48, 1}, 160, 48, 3.0f, 16384).textureSize());

    // The same pixels on other points (the display's scale changed): other cells.
    resize(harness, 320, 96, {320, 96});
    harness.render(settings, 1);
    EXPECT_EQ(sizeOf(cellTexture(harness)),
              AsciiCellGrid::forDrawable({320, 96, 1}, 320, 96, 3.0f, 16384).textureSize());
}

// What the kernel stored: at every slot the cell one column and row before
// it (the ring left of and above the drawable at slot 0), up to cells that
// lie wholly past the drawable's right and bottom edges, so every pixel
// finds its own cell and the eight around it.
TEST(AsciiCells, TheTextureHoldsTheDrawablesCellsAndTheRingAroundThem)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
        QSizeF points;
        float density;
    };
    const Case cases[] = {
        {"scale 1, default density", 96, 64, {96, 64}, 0.9f},
        {"scale 2", 192, 128, {96, 64}, 0.9f},
        {"dense, a frame of odd size", 101, 37, {101, 37}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderHarness harness(c.width, c.height);
        // Needed for the scale 2 case, where 192 x 128 pixels lie on 96 x 64 points.
        resize(harness, c.width, c.height, c.points);
        SettingsSnapshot settings = asciiSettings();
        settings.ascii.density = c.density;
        FrameContext frame = harness.frame(settings);
        // Far away and still: no cell is pushed from its place.
        frame.cursor.globalPosition = frame.cursor.filteredPosition = QVector2D(-5000.0f, -5000.0f);
        frame.cursor.velocity = QVector2D();
        // Calls the renderer directly because the frame was altered by hand; harness.render takes
        // settings, which have no place for the cursor.
        harness.renderer().render(harness.surface(), frame, harness.device().makeBuffer(32), 0);
        harness.readBack();
        const gpu::Texture* texture = cellTexture(harness);
        ASSERT_NE(texture, nullptr);
        // Four floats for each texel of the rgba32Float texture, hence also the row length of 16
        // bytes per texel below.
        std::vector<float> texels(std::size_t(texture->width()) * texture->height() * 4);
        texture->getBytes(texels.data(), std::size_t(texture->width()) * 16,
                          gpu::Region::make2D(0, 0, texture->width(), texture->height()), 0);

        const float height = AsciiCellGrid::cellHeight(c.density);
        // A cell is 0.6 as wide as it is high, 12 points for the default 20. The factor repeats a
        // rule of the grid and has to follow it.
        const float width = height * 0.6f;
        // Each cell takes four neighbouring texels of a row.
        const int columns = int(texture->width() / 4);
        const int rows = int(texture->height());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // The index counts texels first and floats last. In a texture 44 texels wide, row
                // 1 and column 2 start at texel 44 + 8 = 52, which is float 208.
                const float* reach = &texels[(std::size_t(row) * texture->width() + std::size_t(column) * 4) * 4];
                // The second of the cell's four texels: centre x and y in points, the glyph's size
                // as a share of the cell height, and the glow. The glyph's number opens the fourth
                // texel; the third is not checked here.
                const float* placement = reach + 4;
                const float* glyph = reach + 12;
                // Glowing nowhere (the cursor is away): the reach is the ink,
                // inside the glyph's square or empty (the space).
                const float half = 0.5f * height * placement[2];
                // The reach is a box of left, top, right and bottom. Left greater than right marks
                // an empty one, as for the space, and there is nothing to hold inside the square.
                if (reach[0] <= reach[2]) {
                    ASSERT_GE(reach[0], placement[0] - half - 1e-3f);
                    ASSERT_LE(reach[2], placement[0] + half + 1e-3f);
                    ASSERT_GE(reach[1], placement[1] - half - 1e-3f);
                    ASSERT_LE(reach[3], placement[1] + half + 1e-3f);
                }
                // Slot 0 is the ring cell outside the drawable: with cells 12 points wide its
                // centre lies at -6, and slot 1 is centred at 6.
                ASSERT_NEAR(placement[0], (float(column - 1) + 0.5f) * width, 1e-3f) << column << ", " << row;
                ASSERT_NEAR(placement[1], (float(row - 1) + 0.5f) * height, 1e-3f) << column << ", " << row;
                ASSERT_GE(placement[3], 0.0f) << "every cell of the random picture shows";
                ASSERT_GE(glyph[0], 0.0f);
                ASSERT_LT(glyph[0], 29.0f) << "a glyph of the balanced set";
            }
        }
        // The last column and row start at or past the drawable's far edges:
        // the ring there, or beyond.
        EXPECT_GE(float(columns - 2) * width, float(c.points.width()));
        EXPECT_GE(float(rows - 2) * height, float(c.points.height()));
    }
}

// A glowing cell adds light as far as its halo can be seen, a glyph height
// or so around it, and no further: the pixels of every other cell then skip
// it. The cells by the moving cursor still light their neighbours; none
// reaches across the display.
TEST(AsciiCells, AGlowingCellReachesOnlyAsFarAsItsHaloShows)
{
    RenderHarness harness(192, 128);
    SettingsSnapshot settings = asciiSettings();
    settings.ascii.focusRadius = 0.3f;
    // The returned pixels are not used. The frames are drawn for the cell texture they leave
    // behind, with the cursor moving so that cells near it glow.
    renderWithCursor(harness, settings, 6, {0.3, 0.5}, {0.6, 0.5}, 5.0f);
    const gpu::Texture* texture = cellTexture(harness);
    ASSERT_NE(texture, nullptr);
    std::vector<float> texels(std::size_t(texture->width()) * texture->height() * 4);
    texture->getBytes(texels.data(), std::size_t(texture->width()) * 16,
                      gpu::Region::make2D(0, 0, texture->width(), texture->height()), 0);

    const float cellHeight = AsciiCellGrid::cellHeight(settings.ascii.density);
    int glowing = 0;
    int lightingNeighbours = 0;
    // Sixteen floats are one cell, four texels of four. Rows need no separate handling, because a
    // row holds whole cells only.
    for (std::size_t cell = 0; cell < texels.size() / 16; ++cell) {
        const float* reach = &texels[cell * 16];
        const float* placement = reach + 4;
        if (reach[0] > reach[2])
            continue; // adds light nowhere
        glowing += placement[3] > 0.0f;
        // The limit follows the glyph's own size but not below 0.3 of the cell height, 6 points
        // for a 20 point cell, so a tiny glyph may still have a visible halo.
        const float height = cellHeight * std::max(placement[2], 0.3f);
        // The longest way from the cell's centre to any side of its box, so one number bounds the
        // reach in all four directions.
        const float furthest = std::max(
            {placement[0] - reach[0], reach[2] - placement[0], placement[1] - reach[1], reach[3] - placement[1]});
        ASSERT_LE(furthest, height) << "cell " << cell << " glowing " << placement[3];
        // 0.75 of a 20 point cell is 15 points. The cell's own edges are 6 points from its centre
        // sideways and 10 up and down, so such a reach ends inside a neighbour.
        lightingNeighbours += furthest > 0.75f * cellHeight;
    }
    // Keeps the loop from passing on nothing: if every cell were skipped or dark, the limit above
    // would never have been tested.
    EXPECT_GT(glowing, 0);
    EXPECT_GT(lightingNeighbours, 0) << "the halo by the cursor reaches the cells around";
}

TEST(AsciiEngineSetup, AMissingFunctionFailsWithTheEnginesOwnCodeAndText)
{
    RenderHarness harness(8, 8); // a current context and the device
    // The list names the shader functions this engine is set up from, each of which must be missed
    // with the same code and text. A function added to the engine belongs here too.
    testing::expectEngineFailsWithoutEach<AsciiTheme>(harness.renderer().device(),
                                                      {"ascii_vertex", "ascii_fragment", "ascii_cells"}, -51,
                                                      QStringLiteral("Missing ascii render shaders"));
}

// Not a check, so left out of test runs: run it with
// --gtest_also_run_disabled_tests and HALCYONITE_SCREENSHOTS=1.
TEST(AsciiScreenshot, DISABLED_DrawsTheDesktopPicture)
{
    if (!testing::screenshotsWanted())
        GTEST_SKIP() << "set HALCYONITE_SCREENSHOTS=1 to draw docs/screenshots/ascii.png";
    // The same size is given again to writeScreenshot below and has to match the frame drawn here.
    RenderHarness harness(1280, 720);
    SettingsSnapshot settings = asciiSettings();
    settings.tint = {0.55f, 1.0f, 0.72f};
    // Forty frames with a slow glide give the field time to build up a trail behind the cursor
    // before the last frame is kept.
    const auto pixels = renderWithCursor(harness, settings, 40, {0.35, 0.6}, {0.55, 0.45}, 6.0f);
    testing::writeScreenshot(pixels, 1280, 720, "ascii");
}

} // namespace
} // namespace halcyonite
