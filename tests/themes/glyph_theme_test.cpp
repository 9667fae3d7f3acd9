// The glyph swarm: the engine builds from the shipped shaders (and fails with
// its own error without them), draws the chosen item into its 128 x 128
// picture only when the item changes, keeps its last picture when a new one
// cannot be made, and the swarm drawn for real on llvmpipe is there, finite,
// follows the cursor and answers every setting the block sends.

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "platform/gpu/GpuTestSupport.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "support/ThemeDrawTest.h"
#include "support/ThemeTestSupport.h"
#include "themes/GlyphPicture.h"
#include "themes/GlyphTheme.h"
#include "themes/TextureUpload.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using testing::differingShare;
using testing::keepPicture;
using testing::Picture;
using testing::statsOf;
using testing::textureBytes;

// What a drawing run does: its frames and cursor, the target's format, the
// display size the block carries (none: the display's own), and whether
// every tile goes through the whole item grid instead of its own list.
struct DrawRun {
    testing::CursorSweep sweep{6, 3.0f, {0.42, 0.45}, {0.55, 0.52}};
    gpu::PixelFormat format = gpu::PixelFormat::bgra8Unorm;
    std::optional<UniformFloat2> displayPoints;
    bool everyItemInEveryTile = false;
};

// The theme's own shared controls, as switching to it sets them.
SettingsSnapshot glyphDefaults()
{
    return testing::startingSettings(Theme::glyphs);
}

// Draws like the renderer does for the glyph theme: per frame the uniform
// fill, the field passes and the engine's placement on the display's own
// resources, then, inside the render pass, the engine's update and its
// pipeline with the block, the drawable size and the tint at fragment bytes
// 0, 1, 2, the field, force, window and glyph textures at 0 ... 3 and the
// placed items, over a drawable cleared transparent.
class GlyphThemeTest : public testing::ThemeDrawTest {
protected:
    GlyphThemeTest() : ThemeDrawTest(160, 100) {}

    Picture draw(GlyphTheme& engine, const SettingsSnapshot& settings, const DrawRun& run = {})
    {
        UniformFill fill;
        SimulationUniforms block;
        const gpu::Size size{kWidth, kHeight, 1};
        std::shared_ptr<gpu::Buffer> wholeGrid;
        return drawFrames(
            settings, run.sweep, run.format,
            [&](const FrameContext& frame, const DisplayContext& shown) {
                block = fill.fill(frame, shown);
                if (run.displayPoints)
                    block.displaySize = *run.displayPoints;
                return block;
            },
            [&](gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources) {
                engine.updateResources(settings);
                encoder.setRenderPipelineState(engine.renderPipeline());
                encoder.setFragmentTexture(resources.currentField(), 0);
                encoder.setFragmentTexture(resources.forceTexture, 1);
                encoder.setFragmentTexture(resources.windowInfluenceTexture, 2);
                encoder.setFragmentTexture(engine.glyphTexture(), 3);
                EXPECT_TRUE(engine.bindSwarm(encoder, resources, block, size));
                if (run.everyItemInEveryTile)
                    bindWholeGrid(encoder, GlyphTheme::layoutFor(block, size), wholeGrid);
            },
            [&](gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources, const SimulationUniforms& filled,
                gpu::Size target) { engine.encodeSimulation(encoder, resources, filled, target); });
    }

    // Every tile's list: every cell of the item grid, in row order.
    void bindWholeGrid(gpu::RenderCommandEncoder& encoder, GlyphSwarmLayout layout, std::shared_ptr<gpu::Buffer>& lists)
    {
        const std::uint32_t items = layout.itemColumns * layout.itemRows;
        std::vector<std::uint32_t> list(items + 1);
        list[0] = items;
        for (std::uint32_t i = 0; i < items; ++i)
            list[i + 1] = i;
        std::vector<std::uint32_t> all;
        for (std::uint32_t tile = 0; tile < layout.tileColumns * layout.tileRows; ++tile)
            all.insert(all.end(), list.begin(), list.end());
        if (!lists)
            lists = device->makeBuffer(all.data(), all.size() * sizeof(std::uint32_t));
        layout.tileCapacity = items;
        encoder.setFragmentBuffer(lists, 0, 4);
        encoder.setFragmentValue(layout, 5);
    }

    Picture draw(const SettingsSnapshot& settings, const DrawRun& run = {})
    {
        GlyphTheme engine(device, shaders, run.format);
        return draw(engine, settings, run);
    }

    // Writes the picture over a dark grey when HALCYONITE_THEME_IMAGES names
    // a folder: a way to look at what the tests draw.
    static void keep(const Picture& image, const std::string& name)
    {
        keepPicture(image, "HALCYONITE_THEME_IMAGES", name, {.premultiplied = false, .grey = 0.12f});
    }
};

TEST_F(GlyphThemeTest, BuildsFromTheShippedShadersWithTheWhiteFallbackPicture)
{
    GlyphTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    ASSERT_TRUE(engine.renderPipeline());
    EXPECT_EQ(engine.renderPipeline()->fragmentFunctionName(), "glyph_fragment");
    EXPECT_EQ(engine.renderPipeline()->colorAttachment().pixelFormat, gpu::PixelFormat::bgra8Unorm);
    EXPECT_TRUE(engine.renderPipeline()->colorAttachment().blendingEnabled);

    ASSERT_TRUE(engine.glyphTexture());
    EXPECT_EQ(engine.glyphTexture()->width(), 1u);
    EXPECT_EQ(engine.glyphTexture()->height(), 1u);
    EXPECT_EQ(textureBytes(*engine.glyphTexture()), (std::vector<std::uint8_t>{255, 255, 255, 255}));

    const GlyphKey initial = engine.currentKey();
    EXPECT_EQ(initial.source, GlyphItemSource::emoji);
    EXPECT_TRUE(initial.emoji.isEmpty());
    EXPECT_TRUE(initial.sfSymbol.isEmpty());
    EXPECT_EQ(initial.shape, GlyphShapePreset::circle);
    EXPECT_EQ(initial.letter, QStringLiteral("A"));
}

TEST_F(GlyphThemeTest, AMissingFunctionFailsWithTheGlyphError)
{
    testing::expectEngineFailsWithoutEach<GlyphTheme>(device,
                                                      {"glyph_vertex", "glyph_fragment", "glyph_place", "glyph_bin"},
                                                      -41, QStringLiteral("Missing glyph render shaders"));
}

TEST_F(GlyphThemeTest, ThePictureIsDrawnForTheItemAndOnlyWhenTheItemChanges)
{
    GlyphTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    SettingsSnapshot settings = glyphDefaults();
    engine.updateResources(settings);
    auto leaf = engine.glyphTexture();
    ASSERT_EQ(leaf->width(), 128u);
    ASSERT_EQ(leaf->height(), 128u);
    EXPECT_EQ(textureBytes(*leaf), textureBytes(*makeRGBATexture(makeGlyphImage(128, engine.currentKey()), *device)));

    // A second surface in the same frame, or the next frame: nothing drawn.
    engine.updateResources(settings);
    EXPECT_EQ(engine.glyphTexture(), leaf);

    // Each change of item draws a new picture that differs from the last.
    const std::vector<std::pair<const char*, std::function<void(SettingsSnapshot&)>>> changes = {
        {"another symbol", [](SettingsSnapshot& s) { s.glyphSymbol = QStringLiteral("star.fill"); }},
        {"shapes", [](SettingsSnapshot& s) { s.glyphItemSource = GlyphItemSource::shape; }},
        {"a hexagon", [](SettingsSnapshot& s) { s.glyphShape = GlyphShapePreset::hexagon; }},
        {"a star", [](SettingsSnapshot& s) { s.glyphShape = GlyphShapePreset::star; }},
        {"letters", [](SettingsSnapshot& s) { s.glyphItemSource = GlyphItemSource::letter; }},
        {"another letter", [](SettingsSnapshot& s) { s.glyphLetter = QStringLiteral("Q"); }},
        {"the other case", [](SettingsSnapshot& s) { s.glyphLetterUppercase = !s.glyphLetterUppercase; }},
        {"emoji", [](SettingsSnapshot& s) { s.glyphItemSource = GlyphItemSource::emoji; }},
        {"another emoji", [](SettingsSnapshot& s) { s.glyphEmoji = QString::fromUtf8("\U0001F340"); }},
        {"symbols again", [](SettingsSnapshot& s) { s.glyphItemSource = GlyphItemSource::sfSymbol; }},
    };
    auto before = textureBytes(*engine.glyphTexture());
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(settings);
        engine.updateResources(settings);
        const auto after = textureBytes(*engine.glyphTexture());
        EXPECT_NE(after, before);
        before = after;
    }

    // Every item field is part of the key: changing the emoji while symbols
    // are shown draws again (the same symbol picture, a new texture).
    const auto shown = engine.glyphTexture();
    settings.glyphEmoji = QString::fromUtf8("\U0001F525");
    engine.updateResources(settings);
    EXPECT_NE(engine.glyphTexture(), shown);
    EXPECT_EQ(textureBytes(*engine.glyphTexture()), textureBytes(*shown));
}

TEST_F(GlyphThemeTest, TheLetterTakesTheChosenCaseWholeAndThePictureShowsItsFirstCharacter)
{
    GlyphTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    SettingsSnapshot settings = glyphDefaults();
    settings.glyphItemSource = GlyphItemSource::letter;
    settings.glyphLetter = QStringLiteral(" b ");
    settings.glyphLetterUppercase = true;
    engine.updateResources(settings);
    EXPECT_EQ(engine.currentKey().letter, QStringLiteral(" B "));
    GlyphKey plainB = engine.currentKey();
    plainB.letter = QStringLiteral("B");
    EXPECT_EQ(makeGlyphImage(128, engine.currentKey()), makeGlyphImage(128, plainB));

    settings.glyphLetterUppercase = false;
    engine.updateResources(settings);
    EXPECT_EQ(engine.currentKey().letter, QStringLiteral(" b "));

    // A digit has no case: toggling draws nothing new.
    settings.glyphLetter = QStringLiteral("7");
    engine.updateResources(settings);
    const auto seven = engine.glyphTexture();
    settings.glyphLetterUppercase = true;
    engine.updateResources(settings);
    EXPECT_EQ(engine.glyphTexture(), seven);

    // Only white space: the picture shows "A"; a multi-letter text its first.
    GlyphKey spaces = engine.currentKey();
    spaces.letter = QStringLiteral("   ");
    GlyphKey a = spaces;
    a.letter = QStringLiteral("A");
    EXPECT_EQ(makeGlyphImage(128, spaces), makeGlyphImage(128, a));
    GlyphKey word = a;
    word.letter = QStringLiteral("  Halcyon");
    GlyphKey h = a;
    h.letter = QStringLiteral("H");
    EXPECT_EQ(makeGlyphImage(128, word), makeGlyphImage(128, h));
}

// Coverage of the picture: alpha of a pixel, rows from the top.
int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

TEST_F(GlyphThemeTest, AnUnknownSymbolIsAWhiteDiscInTheInsetSquare)
{
    GlyphTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    SettingsSnapshot settings = glyphDefaults();
    settings.glyphSymbol = QStringLiteral("no.such.symbol");
    EXPECT_NO_THROW(engine.updateResources(settings));
    const QImage disc = makeGlyphImage(128, engine.currentKey());
    // Diameter 0.72 x 128 = 92.16, centred: solid white inside, clear outside.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{64, 64}, {64, 22}, {64, 106}, {22, 64}, {106, 64}}) {
        EXPECT_EQ(alphaAt(disc, x, y), 255) << x << "," << y;
        EXPECT_EQ(QColor::fromRgba(disc.pixel(x, y)).lightness(), 255);
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{64, 15}, {64, 113}, {15, 64}, {113, 64}, {25, 25}}) {
        EXPECT_EQ(alphaAt(disc, x, y), 0) << x << "," << y;
    }
    // And the texture shows it.
    EXPECT_EQ(engine.glyphTexture()->width(), 128u);
}

TEST_F(GlyphThemeTest, ShapesFollowTheirCorners)
{
    GlyphKey key;
    key.source = GlyphItemSource::shape;
    // The star: one outer point straight down (the bottom of the picture),
    // outer radius 46.08 and inner 20.2752 around the centre.
    key.shape = GlyphShapePreset::star;
    const QImage star = makeGlyphImage(128, key);
    EXPECT_GT(alphaAt(star, 64, 64 + 44), 128); // the lower point
    EXPECT_EQ(alphaAt(star, 64, 64 - 24), 0);   // between the two upper points
    EXPECT_GT(alphaAt(star, 64, 64 - 18), 128); // inside the inner pentagon
    // The triangle points up.
    key.shape = GlyphShapePreset::triangle;
    const QImage triangle = makeGlyphImage(128, key);
    EXPECT_GT(alphaAt(triangle, 64, 22), 128);
    EXPECT_EQ(alphaAt(triangle, 22, 22), 0);
    EXPECT_GT(alphaAt(triangle, 22, 108), 128);
    // The hexagon has corners at the top and bottom, flat sides left and right.
    key.shape = GlyphShapePreset::hexagon;
    const QImage hexagon = makeGlyphImage(128, key);
    EXPECT_GT(alphaAt(hexagon, 64, 20), 128);
    EXPECT_GT(alphaAt(hexagon, 25, 64), 128);
    EXPECT_EQ(alphaAt(hexagon, 25, 25), 0);
    // The rounded square fills its sides but not its corners.
    key.shape = GlyphShapePreset::roundedSquare;
    const QImage rounded = makeGlyphImage(128, key);
    EXPECT_GT(alphaAt(rounded, 20, 64), 128);
    EXPECT_EQ(alphaAt(rounded, 19, 19), 0);
}

TEST_F(GlyphThemeTest, DefaultSettingsDrawASwarmThatIsThereVariedAndFinite)
{
    const Picture image = draw(glyphDefaults());
    keep(image, "glyphs_default");
    const testing::PictureStats stats = statsOf(image);
    EXPECT_GT(stats.visibleShare, 0.08) << "almost nothing drawn";
    EXPECT_LT(stats.visibleShare, 0.9) << "a wash, not a swarm";
    EXPECT_GT(stats.alphaSpread, 0.1);

    DrawRun floats;
    floats.format = gpu::PixelFormat::rgba32Float;
    EXPECT_TRUE(statsOf(draw(glyphDefaults(), floats)).finite);
}

TEST_F(GlyphThemeTest, TheSwarmDriftsAndFollowsTheCursor)
{
    DrawRun early;
    DrawRun later;
    later.sweep.startTime = early.sweep.startTime + 4.0f;
    EXPECT_GT(differingShare(draw(glyphDefaults(), early), draw(glyphDefaults(), later)), 0.05);
    EXPECT_EQ(differingShare(draw(glyphDefaults(), early), draw(glyphDefaults(), early)), 0.0);

    DrawRun left;
    left.sweep.from = {0.15, 0.4};
    left.sweep.to = {0.2, 0.45};
    DrawRun right;
    right.sweep.from = {0.8, 0.55};
    right.sweep.to = {0.85, 0.6};
    EXPECT_GT(differingShare(draw(glyphDefaults(), left), draw(glyphDefaults(), right)), 0.03);
}

TEST_F(GlyphThemeTest, ChangingTheItemChangesTheSwarm)
{
    SettingsSnapshot stars = glyphDefaults();
    stars.glyphSymbol = QStringLiteral("star.fill");
    SettingsSnapshot letters = glyphDefaults();
    letters.glyphItemSource = GlyphItemSource::letter;
    SettingsSnapshot emoji = glyphDefaults();
    emoji.glyphItemSource = GlyphItemSource::emoji;
    const Picture leaves = draw(glyphDefaults());
    for (const auto& [name, settings] : std::vector<std::pair<std::string, SettingsSnapshot>>{
             {"stars", stars}, {"letters", letters}, {"emoji", emoji}}) {
        SCOPED_TRACE(name);
        const Picture other = draw(settings);
        keep(other, "glyphs_" + name);
        EXPECT_GT(differingShare(leaves, other), 0.03);
    }
}

// One setting changed from its default, and how much of the picture must
// show it.
// Each tile's list leaves out only items that cannot cover any of its
// pixels: the picture is the same, bit for bit, as when every pixel goes
// through the whole grid, also where the cells are the smallest and the
// items the largest any setting gives, and where the display the block
// describes is not the drawable's shape (a preview much smaller than its
// display, a display stretched across or down).
TEST_F(GlyphThemeTest, TheTilesListEveryItemThatCoversAPixel)
{
    SettingsSnapshot crowded = glyphDefaults();
    crowded.glyph.density = 4.0f;
    crowded.glyph.baseSize = 4.0f;
    crowded.glyph.sizeRandomness = 1.0f;
    crowded.glyph.hoverScale = 4.0f;
    crowded.glyph.neighborInfluence = 3.0f;
    crowded.glyph.motionInfluence = 3.0f;
    crowded.masterIntensity = 4.0f;
    SettingsSnapshot sparse = glyphDefaults();
    sparse.glyph.density = 0.02f;
    struct Case {
        const char* what;
        SettingsSnapshot settings;
        std::optional<UniformFloat2> displayPoints;
    };
    const std::vector<Case> cases = {
        {"defaults", glyphDefaults(), std::nullopt},
        {"crowded", crowded, std::nullopt},
        {"sparse", sparse, std::nullopt},
        {"crowded, a preview of a display eight times its size", crowded, UniformFloat2{1280.0f, 800.0f}},
        {"crowded, a display stretched across", crowded, UniformFloat2{640.0f, 100.0f}},
        {"defaults, a display stretched down", glyphDefaults(), UniformFloat2{160.0f, 400.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawRun tiled;
        tiled.sweep.frames = 1;
        tiled.format = gpu::PixelFormat::rgba32Float; // a faint glow's edge counts too
        tiled.displayPoints = c.displayPoints;
        DrawRun whole = tiled;
        whole.everyItemInEveryTile = true;
        const Picture fromLists = draw(c.settings, tiled);
        const Picture fromGrid = draw(c.settings, whole);
        EXPECT_GT(statsOf(fromLists).visibleShare, 0.02) << "nothing drawn";
        ASSERT_EQ(fromLists.rgba.size(), fromGrid.rgba.size());
        const auto differing = std::inner_product(fromLists.rgba.begin(), fromLists.rgba.end(), fromGrid.rgba.begin(),
                                                  std::size_t{0}, std::plus<>(), std::not_equal_to<>());
        EXPECT_EQ(differing, 0u) << "pixels of " << fromLists.rgba.size();
    }
}

struct SettingCase {
    const char* what;
    std::function<void(SettingsSnapshot&)> change;
    double minimumShare = 0.01;
};

TEST_F(GlyphThemeTest, EverySettingTheBlockSendsChangesThePicture)
{
    const std::vector<SettingCase> cases = {
        {"density", [](SettingsSnapshot& s) { s.glyph.density = 1.2f; }},
        {"base size", [](SettingsSnapshot& s) { s.glyph.baseSize = 1.8f; }},
        {"size randomness", [](SettingsSnapshot& s) { s.glyph.sizeRandomness = 1.0f; }},
        {"hover scale", [](SettingsSnapshot& s) { s.glyph.hoverScale = 2.5f; }, 0.003},
        {"scaling off", [](SettingsSnapshot& s) { s.glyph.scaleEnabled = false; }, 0.003},
        {"hover glow off", [](SettingsSnapshot& s) { s.glyph.hoverGlowEnabled = false; }, 0.003},
        {"neighbour radius", [](SettingsSnapshot& s) { s.glyph.neighborRadius = 0.6f; }},
        {"neighbour influence", [](SettingsSnapshot& s) { s.glyph.neighborInfluence = 2.0f; }},
        {"neighbours off", [](SettingsSnapshot& s) { s.glyph.neighborEnabled = false; }},
        {"motion response", [](SettingsSnapshot& s) { s.glyph.motionInfluence = 2.5f; }, 0.003},
        {"look strength", [](SettingsSnapshot& s) { s.glyph.lookAtStrength = 0.0f; }},
        {"looking off", [](SettingsSnapshot& s) { s.glyph.lookAtEnabled = false; }},
        {"tint",
         [](SettingsSnapshot& s) {
             s.tint = {0.9f, 0.3f, 0.6f};
         }},
        {"brightness", [](SettingsSnapshot& s) { s.lineBrightness = 0.6f; }},
        {"behaviour", [](SettingsSnapshot& s) { s.masterIntensity = 2.0f; }, 0.003},
    };
    const Picture base = draw(glyphDefaults());
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsSnapshot settings = glyphDefaults();
        c.change(settings);
        EXPECT_GT(differingShare(base, draw(settings)), c.minimumShare);
    }

    // Tinting emoji only matters while emoji are shown.
    SettingsSnapshot emoji = glyphDefaults();
    emoji.glyphItemSource = GlyphItemSource::emoji;
    emoji.glyphEmoji = QString::fromUtf8("\U0001F525");
    SettingsSnapshot tinted = emoji;
    tinted.glyph.emojiUseTint = true;
    EXPECT_GT(differingShare(draw(emoji), draw(tinted)), 0.02);
    SettingsSnapshot leavesTinted = glyphDefaults();
    leavesTinted.glyph.emojiUseTint = true;
    EXPECT_EQ(differingShare(base, draw(leavesTinted)), 0.0);
}

TEST_F(GlyphThemeTest, SettingsOutsideEveryRangeStillDrawAFinitePicture)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    SettingsSnapshot wild = glyphDefaults();
    wild.glyph.density = inf;
    wild.glyph.baseSize = -3.0f;
    wild.glyph.sizeRandomness = nan;
    wild.glyph.hoverScale = 1.0e30f;
    wild.glyph.neighborRadius = 0.0f;
    wild.glyph.neighborInfluence = -inf;
    wild.glyph.motionInfluence = nan;
    wild.glyph.lookAtStrength = 50.0f;
    wild.masterIntensity = inf;
    wild.lineBrightness = nan;
    wild.tint = {nan, 2.0f, -1.0f};
    DrawRun floats;
    floats.format = gpu::PixelFormat::rgba32Float;
    EXPECT_TRUE(statsOf(draw(wild, floats)).finite);
}

// Not a check, so left out of test runs: with --gtest_also_run_disabled_tests
// and HALCYONITE_THEME_IMAGES set, draws the swarm at a desktop-like size for
// a person to look at.
TEST_F(GlyphThemeTest, DISABLED_PicturesToLookAt)
{
    if (!std::getenv("HALCYONITE_THEME_IMAGES"))
        GTEST_SKIP() << "set HALCYONITE_THEME_IMAGES to a folder to get the pictures";
    kWidth = 640;
    kHeight = 360;
    DrawRun run;
    run.sweep.frames = 24;
    run.sweep.from = {0.40, 0.42};
    run.sweep.to = {0.52, 0.5};
    const std::vector<std::pair<std::string, std::function<void(SettingsSnapshot&)>>> looks = {
        {"leaves", [](SettingsSnapshot&) {}},
        {"hearts",
         [](SettingsSnapshot& s) {
             s.glyphSymbol = QStringLiteral("heart.fill");
             s.tint = {1.0f, 0.4f, 0.55f};
         }},
        {"emoji", [](SettingsSnapshot& s) { s.glyphItemSource = GlyphItemSource::emoji; }},
        {"clover",
         [](SettingsSnapshot& s) {
             s.glyphItemSource = GlyphItemSource::emoji;
             s.glyphEmoji = QString::fromUtf8("\U0001F340");
             s.glyph.density = 0.8f;
             s.glyph.sizeRandomness = 0.6f;
         }},
        {"stars",
         [](SettingsSnapshot& s) {
             s.glyphItemSource = GlyphItemSource::shape;
             s.glyphShape = GlyphShapePreset::star;
             s.tint = {1.0f, 0.85f, 0.4f};
             s.glyph.density = 1.5f;
         }},
        {"letters",
         [](SettingsSnapshot& s) {
             s.glyphItemSource = GlyphItemSource::letter;
             s.tint = {0.7f, 0.85f, 1.0f};
         }},
    };
    for (const auto& [name, change] : looks) {
        SettingsSnapshot settings = glyphDefaults();
        change(settings);
        keep(draw(settings, run), "glyphs_look_" + name);
    }
}

} // namespace
} // namespace halcyonite
