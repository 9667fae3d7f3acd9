// Liquid glass: the engine builds from the shipped shaders (and fails with its
// own error without any one of them); it draws each lens, and no lens, over a
// picture and over its aurora with a pipeline of its own, built once, and
// follows the lens settings and the picture shown; it reads the wallpaper image in the background
// only from regular files under the size cap (a FIFO, a directory or a huge
// sparse file is refused at once and the glass still draws), shows a
// transparent texture and (0, 0) for what it cannot read and never retries
// the same path; it draws the lens symbol's 256 x 256 mask on every change of
// name and a transparent texture for an unknown one; and the glass drawn for
// real on llvmpipe is there, finite, follows the cursor and answers every
// setting the block sends.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "platform/gpu/GpuTestSupport.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "support/ThemeDrawTest.h"
#include "support/ThemeTestSupport.h"
#include "themes/LiquidGlassSymbolMask.h"
#include "themes/LiquidGlassTheme.h"
#include "themes/TextureUpload.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using namespace std::chrono_literals;

// Long enough for llvmpipe on a busy machine; a read that blocks (a FIFO
// waiting for a writer, a sparse file read to its end) would never finish.
constexpr auto kSettleTimeout = 20s;

using testing::differingShare;
using testing::keepPicture;
using testing::Picture;
using testing::statsOf;
using testing::textureBytes;

// Size and bytes are both checked, so a larger texture that happens to be all zero does not pass
// for the 1 x 1 fallback.
bool isTransparentPixel(const gpu::Texture& texture)
{
    return texture.width() == 1 && texture.height() == 1
        && textureBytes(texture) == std::vector<std::uint8_t>{0, 0, 0, 0};
}

// What a drawing run does: its frames and cursor, and the target's format.
struct DrawRun {
    // The sweep stays near the middle of the picture, so the default runs draw the lens well
    // inside the target. Tests that need another time or place overwrite single members of it.
    testing::CursorSweep sweep{5, 3.0f, {0.45, 0.45}, {0.55, 0.52}};
    // The engine's pipeline is built for one format, so an engine passed to draw() must have been
    // made with this same value. The overload that makes its own engine takes it from here.
    gpu::PixelFormat format = gpu::PixelFormat::bgra8Unorm;
};

// The theme's own shared controls, as switching to it sets them.
SettingsSnapshot glassDefaults()
{
    // The snapshot is returned by value, so a test can change its copy without touching the
    // settings of another draw.
    return testing::startingSettings(Theme::liquidGlass);
}

// A picture with something to refract: coloured stripes and a checker.
QImage wallpaper(int width, int height, QColor first = QColor(230, 120, 40))
{
    // The picture has no alpha channel, so differences between two wallpapers come from colour
    // alone. Only the colour of the first stripes can be chosen, which is enough to make two
    // pictures differ.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // The two loops interleave stripes 4 pixels wide with a period of 8: the first colour fills x
    // = 0 to 3 and 8 to 11, the blue fills 4 to 7 and 12 to 15.
    for (int x = 0; x < width; x += 8)
        painter.fillRect(x, 0, 4, height, first);
    for (int x = 4; x < width; x += 8)
        painter.fillRect(x, 0, 4, height, QColor(30, 90, 200));
    // Every second 16-pixel square is covered, shifted by one square on odd rows: at y = 0 the
    // squares start at x = 0, 32, 64, and at y = 16 the offset is 1 * 16, so they start at 16, 48,
    // 80. The stripes stay visible in the gaps.
    for (int y = 0; y < height; y += 16)
        for (int x = (y / 16) % 2 * 16; x < width; x += 32)
            painter.fillRect(x, y, 16, 16, QColor(250, 250, 240));
    return image;
}

// Draws like the renderer does for liquid glass: the engine's update before
// the uniform fill (which reads its image size), the field passes, then its
// pipeline with the block, the drawable size and the tint at fragment bytes 0,
// 1, 2 and the image, field, force, window and symbol textures at 0 ... 4.
class LiquidGlassThemeTest : public testing::ThemeDrawTest {
protected:
    // A small target keeps the many draws quick on a software renderer. Its sides differ, so a
    // mix-up of width and height has a chance to show.
    LiquidGlassThemeTest() : ThemeDrawTest(128, 80) {}

    void SetUp() override
    {
        ThemeDrawTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // write into a folder that was not created.
        ASSERT_TRUE(files.isValid());
    }

    // QImage::save picks the file format from the name's suffix. The tests pass .png names, and
    // PNG is lossless, so the pixels read back can be compared byte for byte. Using a name twice
    // in one test replaces the earlier file. The check is an EXPECT because a fatal assertion
    // cannot stand in a function that returns a value.
    QString writePicture(const QString& name, const QImage& image)
    {
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The engine comes from the caller, so what it has already loaded or refused carries over into
    // the drawing. The refused-path test depends on this.
    Picture draw(LiquidGlassTheme& engine, const SettingsSnapshot& settings, const DrawRun& run = {})
    {
        UniformFill fill;
        // Marks the first frame of this run, as the callback below is called again for later
        // frames.
        bool first = true;
        return drawFrames(
            settings, run.sweep, run.format,
            [&](const FrameContext& frame, const DisplayContext& shown) {
                // This call comes first because it takes up the image path. The wait, the image
                // size and the pipeline chosen below all depend on it.
                engine.updateResources(settings);
                // std::exchange gives true once and false from then on, so only the first frame
                // waits for the image. The settings stay the same through the run, so no later
                // frame has a new path to wait for. Without the wait, the number of frames showing
                // the picture would depend on how fast it was read.
                if (std::exchange(first, false))
                    engine.finishLoadingImage(kSettleTimeout);
                ThemeImageMetrics metrics;
                // Read after the wait, so the block holds the picture's real size from the first
                // frame on. It stays (0, 0) when there is no picture.
                metrics.liquidGlassImageSize = {engine.imageSize()[0], engine.imageSize()[1]};
                return fill.fill(frame, shown, metrics);
            },
            [&](gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources) {
                // The pipeline is asked for on each encode and not kept, since the engine chooses
                // it from the settings and from whether a picture is shown. The texture slots
                // below must match those the fragment functions read.
                encoder.setRenderPipelineState(engine.renderPipeline());
                encoder.setFragmentTexture(engine.imageTexture(), 0);
                encoder.setFragmentTexture(resources.currentField(), 1);
                encoder.setFragmentTexture(resources.forceTexture, 2);
                encoder.setFragmentTexture(resources.windowInfluenceTexture, 3);
                encoder.setFragmentTexture(engine.symbolTexture(), 4);
            });
    }

    Picture draw(const SettingsSnapshot& settings, const DrawRun& run = {})
    {
        // A new engine for every call means that no picture, mask or pipeline from an earlier draw
        // can affect the result. The price is that the engine is built again each time.
        LiquidGlassTheme engine(device, shaders, run.format);
        return draw(engine, settings, run);
    }

    // Writes the picture when HALCYONITE_THEME_IMAGES names a folder: a way
    // to look at what the tests draw.
    static void keep(const Picture& image, const std::string& name)
    {
        keepPicture(image, "HALCYONITE_THEME_IMAGES", name, {.premultiplied = false, .grey = 0.0f});
    }

    // The folder and its contents are removed with the fixture. GoogleTest makes a new fixture for
    // each test, so names such as wall.png can be used in several tests without clashing.
    QTemporaryDir files;
};

TEST_F(LiquidGlassThemeTest, BuildsFromTheShippedShadersWithOneTransparentFallback)
{
    LiquidGlassTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    ASSERT_TRUE(engine.renderPipeline());
    // Before any settings: the store's lens over the aurora.
    EXPECT_EQ(engine.renderPipeline()->fragmentFunctionName(), "liquid_glass_circle_over_aurora");
    EXPECT_TRUE(engine.renderPipeline()->colorAttachment().blendingEnabled);
    // This compares the texture handles and not their bytes: image and symbol share one fallback
    // texture while neither has anything to show.
    EXPECT_EQ(engine.imageTexture(), engine.symbolTexture());
    EXPECT_TRUE(isTransparentPixel(*engine.imageTexture()));
    EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_TRUE(engine.imagePath().isEmpty());
    EXPECT_TRUE(engine.currentSymbolName().isEmpty());
}

TEST_F(LiquidGlassThemeTest, AMissingFunctionFailsWithTheLiquidGlassError)
{
    // The fragment functions are taken from the engine's own pipeline table, so a row added there
    // is covered without a change here. The vertex function is not taken from the rows, so it is
    // named by hand.
    std::vector<std::string> functions{"liquid_glass_vertex"};
    for (const auto& row : LiquidGlassTheme::pipelineRows)
        functions.emplace_back(row.fragmentFunction);
    testing::expectEngineFailsWithoutEach<LiquidGlassTheme>(device, functions, -101,
                                                            QStringLiteral("Missing liquid glass render shaders"));
}

// Each frame draws with the pipeline of the lens its settings name (none
// while the lens is off) over what lies under the glass once the engine is
// brought up to date; a pipeline once built is used again.
TEST_F(LiquidGlassThemeTest, ThePipelineFollowsTheLensAndThePictureShown)
{
    // Each change is applied to the settings left by the step before, so the order of the table
    // matters and a step lists only what differs from its predecessor.
    struct Step {
        const char* what;
        std::function<void(SettingsSnapshot&)> change;
        const char* function;
    };
    const QString picture = writePicture("wall.png", wallpaper(64, 48));
    // No file of this name is ever written, so the read fails and the aurora variant has to come
    // back.
    const QString unreadable = files.filePath("gone.png");
    using Shape = LiquidGlassLensShape;
    // An example of how state carries over: the symbol step leaves the shape at sfSymbol, so the
    // next step, which sets only the path, expects liquid_glass_symbol_over_picture. The last
    // three steps return to functions already seen, which is what puts the reuse check below to
    // work.
    const std::vector<Step> steps = {
        {"the store's lens", [](SettingsSnapshot&) {}, "liquid_glass_circle_over_aurora"},
        {"a hexagon", [](SettingsSnapshot& s) { s.liquidGlass.lensShape = Shape::hexagon; },
         "liquid_glass_hexagon_over_aurora"},
        {"the lens off", [](SettingsSnapshot& s) { s.liquidGlass.lensEnabled = false; },
         "liquid_glass_no_lens_over_aurora"},
        {"a symbol, the lens on",
         [](SettingsSnapshot& s) {
             // The lens must be switched on again here, because the step before turned it off and
             // the settings are shared.
             s.liquidGlass.lensEnabled = true;
             s.liquidGlass.lensShape = Shape::sfSymbol;
         },
         "liquid_glass_symbol_over_aurora"},
        {"a picture read", [&](SettingsSnapshot& s) { s.liquidGlass.imagePath = picture; },
         "liquid_glass_symbol_over_picture"},
        {"a rounded square", [](SettingsSnapshot& s) { s.liquidGlass.lensShape = Shape::roundedSquare; },
         "liquid_glass_rounded_square_over_picture"},
        {"a diamond", [](SettingsSnapshot& s) { s.liquidGlass.lensShape = Shape::diamond; },
         "liquid_glass_diamond_over_picture"},
        {"the lens off over the picture", [](SettingsSnapshot& s) { s.liquidGlass.lensEnabled = false; },
         "liquid_glass_no_lens_over_picture"},
        {"a picture that cannot be read", [&](SettingsSnapshot& s) { s.liquidGlass.imagePath = unreadable; },
         "liquid_glass_no_lens_over_aurora"},
        {"the picture again", [&](SettingsSnapshot& s) { s.liquidGlass.imagePath = picture; },
         "liquid_glass_no_lens_over_picture"},
        {"no picture, the circle again",
         [](SettingsSnapshot& s) {
             // All three values are reset, because the steps before left a picture, a disabled
             // lens and the diamond shape. The result is the function of the first step, so its
             // pipeline must be found again.
             s.liquidGlass.imagePath.clear();
             s.liquidGlass.lensEnabled = true;
             s.liquidGlass.lensShape = Shape::circle;
         },
         "liquid_glass_circle_over_aurora"},
    };
    LiquidGlassTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    // Holds the first pipeline seen for each function name. Owning them also keeps them alive, so
    // a pipeline built later cannot get the address of an earlier one and pass the comparison by
    // chance.
    std::map<std::string, std::shared_ptr<gpu::RenderPipelineState>> built;
    SettingsSnapshot settings = glassDefaults();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(settings);
        engine.updateResources(settings);
        // The pipeline is asked for only after the read has ended. Before that, a step with a new
        // picture could still be given the aurora variant.
        ASSERT_TRUE(engine.finishLoadingImage(kSettleTimeout));
        const auto pipeline = engine.renderPipeline();
        ASSERT_TRUE(pipeline);
        EXPECT_EQ(pipeline->fragmentFunctionName(), step.function);
        // emplace leaves an existing entry alone and returns it. On the first visit the pipeline
        // is compared with itself; on a later visit to the same function it is compared with the
        // one stored earlier.
        const auto earlier = built.emplace(step.function, pipeline).first;
        EXPECT_EQ(earlier->second, pipeline) << "built again";
    }
}

TEST_F(LiquidGlassThemeTest, AnImageIsReadAtItsPixelSizeAndAChangedPathReadsTheNewOne)
{
    LiquidGlassTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    // The two pictures differ in size as well as colour, so imageSize() alone tells which of them
    // is shown.
    const QImage first = wallpaper(64, 48);
    const QImage second = wallpaper(40, 30, QColor(40, 200, 90));
    SettingsSnapshot settings = glassDefaults();
    settings.liquidGlass.imagePath = writePicture("first.png", first);

    engine.updateResources(settings);
    ASSERT_TRUE(engine.finishLoadingImage(kSettleTimeout));
    EXPECT_EQ(engine.imagePath(), settings.liquidGlass.imagePath);
    EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{64.0f, 48.0f}));
    ASSERT_EQ(engine.imageTexture()->width(), 64u);
    // The expected bytes come from the same upload helper applied to the source image, so the test
    // compares picture content without spelling out a pixel layout of its own.
    EXPECT_EQ(textureBytes(*engine.imageTexture()), textureBytes(*makeRGBATexture(first, *device)));

    // Unchanged path: nothing read again.
    const auto shown = engine.imageTexture();
    // The same texture handle afterwards shows that nothing was replaced. Equal bytes would not
    // prove it, as a second read would give the same content.
    engine.updateResources(settings);
    engine.finishLoadingImage(kSettleTimeout);
    EXPECT_EQ(engine.imageTexture(), shown);

    settings.liquidGlass.imagePath = writePicture("second.png", second);
    engine.updateResources(settings);
    ASSERT_TRUE(engine.finishLoadingImage(kSettleTimeout));
    EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{40.0f, 30.0f}));
    EXPECT_EQ(textureBytes(*engine.imageTexture()), textureBytes(*makeRGBATexture(second, *device)));

    // Back to the first path: read again (no cache of earlier pictures).
    settings.liquidGlass.imagePath = files.filePath("first.png");
    engine.updateResources(settings);
    ASSERT_TRUE(engine.finishLoadingImage(kSettleTimeout));
    EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{64.0f, 48.0f}));
    // The handle in shown keeps the first texture alive, so the new texture cannot be given its
    // address. A different pointer therefore means a new upload of the same file.
    EXPECT_NE(engine.imageTexture(), shown);

    // Clearing the path shows no picture at once.
    settings.liquidGlass.imagePath.clear();
    // There is no wait after this call on purpose: the fallback must be in place when
    // updateResources returns.
    engine.updateResources(settings);
    EXPECT_TRUE(isTransparentPixel(*engine.imageTexture()));
    EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{0.0f, 0.0f}));
}

TEST_F(LiquidGlassThemeTest, OnlyTheLatestPathCounts)
{
    LiquidGlassTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    SettingsSnapshot settings = glassDefaults();
    settings.liquidGlass.imagePath = writePicture("a.png", wallpaper(64, 48));
    // The second path is set without waiting for the first, so the read of a.png may still be
    // under way. The sizes, 64 x 48 and 32 x 32, tell which of the two ended up shown.
    engine.updateResources(settings);
    settings.liquidGlass.imagePath = writePicture("b.png", wallpaper(32, 32));
    engine.updateResources(settings);
    ASSERT_TRUE(engine.finishLoadingImage(kSettleTimeout));
    EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{32.0f, 32.0f}));
    // A picture that arrives for a path already left is never shown.
    settings.liquidGlass.imagePath = files.filePath("a.png");
    engine.updateResources(settings);
    settings.liquidGlass.imagePath.clear();
    engine.updateResources(settings);
    // The wait gives a late result for a.png time to turn up before the checks. Its return value
    // is left out, because what counts is that nothing is shown afterwards.
    engine.finishLoadingImage(kSettleTimeout);
    EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_TRUE(isTransparentPixel(*engine.imageTexture()));
}

// Paths that must never be read as a picture, each made on disk.
struct RefusedPath {
    const char* what;
    // The path is made only when the test calls this, so the file lands in the temporary folder of
    // the running test.
    std::function<QString(const QTemporaryDir&)> make;
};

std::vector<RefusedPath> refusedPaths()
{
    return {
        {"a text file",
         [](const QTemporaryDir& dir) {
             const QString path = dir.filePath("notes.txt");
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.write("not a picture\n");
             return path;
         }},
        {"a missing file", [](const QTemporaryDir& dir) { return dir.filePath("gone.png"); }},
        {"a FIFO",
         [](const QTemporaryDir& dir) {
             const QString path = dir.filePath("pipe.png");
             // Opening a FIFO for reading normally blocks until a writer opens it, and nothing
             // here ever writes. The .png name means the suffix alone gives no reason to refuse
             // it.
             EXPECT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
             return path;
         }},
        {"a directory",
         [](const QTemporaryDir& dir) {
             const QString path = dir.filePath("folder.png");
             QDir().mkpath(path);
             return path;
         }},
        {"a 2 GB sparse file",
         [](const QTemporaryDir& dir) {
             const QString path = dir.filePath("huge.png");
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             // The eight bytes of the PNG signature make the file look like a picture from its
             // start, so it has to be refused for its size. The length is passed explicitly to fix
             // the number of bytes.
             file.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
             // Closing flushes QFile's buffer, so the signature is on disk before the file is
             // extended by name below.
             file.close();
             // The size is 2 * 2^30 = 2147483648 bytes. The cast comes before the shift, since
             // that value does not fit a 32-bit int. truncate extends the file with a hole, so it
             // needs hardly any disk space where the file system supports sparse files.
             EXPECT_EQ(::truncate(path.toLocal8Bit().constData(), off_t(2) << 30), 0);
             return path;
         }},
    };
}

TEST_F(LiquidGlassThemeTest, WhatIsNotAReadablePictureIsRefusedAtOnceAndTheGlassStillDraws)
{
    // Drawn once with the default settings and no picture, as the reference for every refused path
    // below.
    const Picture glassAlone = draw(glassDefaults());
    for (const RefusedPath& refused : refusedPaths()) {
        SCOPED_TRACE(refused.what);
        LiquidGlassTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
        SettingsSnapshot settings = glassDefaults();
        // A picture first, so the refusal has something to replace.
        settings.liquidGlass.imagePath = writePicture("shown.png", wallpaper(16, 16));
        engine.updateResources(settings);
        ASSERT_TRUE(engine.finishLoadingImage(kSettleTimeout));
        // Makes sure that the first picture really is shown. Otherwise the blank texture checked
        // below could simply be the engine's starting state.
        ASSERT_EQ(engine.imageSize()[0], 16.0f);

        settings.liquidGlass.imagePath = refused.make(files);
        engine.updateResources(settings);
        // A refusal counts as finished, so the wait returns true for it as well. False means that
        // the read was still going when the timeout ran out.
        ASSERT_TRUE(engine.finishLoadingImage(kSettleTimeout)) << "the read blocked";
        EXPECT_TRUE(isTransparentPixel(*engine.imageTexture()));
        EXPECT_EQ(engine.imageSize(), (std::array<float, 2>{0.0f, 0.0f}));
        // imagePath() gives the path that was asked for, even when nothing could be read from it.
        // Whether a picture is shown has to be taken from imageSize().
        EXPECT_EQ(engine.imagePath(), settings.liquidGlass.imagePath);

        // Not read again on later frames.
        const auto blank = engine.imageTexture();
        engine.updateResources(settings);
        engine.finishLoadingImage(kSettleTimeout);
        EXPECT_EQ(engine.imageTexture(), blank);

        // The glass draws as it does without a picture.
        const Picture drawn = draw(engine, settings);
        // The share must be exactly zero. Both runs use the same sweep and the same shared
        // settings, and differ only in a path that yields no picture.
        EXPECT_EQ(differingShare(drawn, glassAlone), 0.0);
    }
}

TEST_F(LiquidGlassThemeTest, TheLensSymbolIsDrawnOnEveryChangeOfNameAndBlankWhenUnknown)
{
    LiquidGlassTheme engine(device, shaders, gpu::PixelFormat::bgra8Unorm);
    SettingsSnapshot settings = glassDefaults();
    engine.updateResources(settings);
    EXPECT_EQ(engine.currentSymbolName(), QStringLiteral("drop.fill"));
    // Kept for the rest of the test: first to show that the texture is not replaced, and at the
    // end to compare its bytes with another symbol's.
    auto drop = engine.symbolTexture();
    ASSERT_EQ(drop->width(), 256u);
    ASSERT_EQ(drop->height(), 256u);
    EXPECT_EQ(textureBytes(*drop), textureBytes(*makeRGBATexture(makeLensSymbolMask("drop.fill"), *device)));
    // Centred: the middle is covered, the corners are clear.
    const QImage mask = makeLensSymbolMask("drop.fill");
    // Image rows count downwards, so row 150 lies a little below the centre row 128. The two
    // checks after it sample the top left and bottom right corners.
    EXPECT_GT(qAlpha(mask.pixel(128, 150)), 200);
    EXPECT_EQ(qAlpha(mask.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(250, 250)), 0);

    // The lens's shape, or the lens itself, does not matter to the mask.
    settings.liquidGlass.lensShape = LiquidGlassLensShape::hexagon;
    settings.liquidGlass.lensEnabled = false;
    engine.updateResources(settings);
    // The same handle, and not just equal bytes, shows that the mask was not drawn again.
    EXPECT_EQ(engine.symbolTexture(), drop);

    settings.liquidGlass.lensSymbol = QStringLiteral("no.such.symbol");
    // An unknown name must not stop the drawing, so the engine answers it with the blank texture
    // and not with an exception. The empty name below is handled the same way.
    EXPECT_NO_THROW(engine.updateResources(settings));
    EXPECT_TRUE(isTransparentPixel(*engine.symbolTexture()));
    settings.liquidGlass.lensSymbol.clear();
    engine.updateResources(settings);
    EXPECT_TRUE(isTransparentPixel(*engine.symbolTexture()));

    // A valid name after two that gave a blank shows that the engine recovers. The bytes are then
    // compared with the drop, to be sure that the old mask has not simply come back.
    settings.liquidGlass.lensSymbol = QStringLiteral("heart.fill");
    engine.updateResources(settings);
    EXPECT_EQ(engine.symbolTexture()->width(), 256u);
    EXPECT_NE(textureBytes(*engine.symbolTexture()), textureBytes(*drop));
}

TEST_F(LiquidGlassThemeTest, DefaultSettingsDrawOpaqueVariedFiniteGlass)
{
    // The two rounds cover both kinds of backdrop, which are drawn by different fragment
    // functions.
    for (bool withPicture : {false, true}) {
        SCOPED_TRACE(withPicture ? "over a picture" : "over its own backdrop");
        SettingsSnapshot settings = glassDefaults();
        if (withPicture)
            settings.liquidGlass.imagePath = writePicture("wall.png", wallpaper(200, 120));
        const Picture image = draw(settings);
        keep(image, withPicture ? "liquid_glass_picture" : "liquid_glass_default");
        const testing::PictureStats stats = statsOf(image);
        EXPECT_GT(stats.meanAlpha, 0.99);
        EXPECT_GT(stats.luminanceSpread, 0.03);

        DrawRun floats;
        // An 8-bit target cannot hold NaN or infinity, so a bad value would be hidden there. The
        // float target keeps it, and draw() builds the engine for the same format.
        floats.format = gpu::PixelFormat::rgba32Float;
        EXPECT_TRUE(statsOf(draw(settings, floats)).finite);
    }
}

TEST_F(LiquidGlassThemeTest, TheGlassMovesAndTheLensFollowsTheCursor)
{
    SettingsSnapshot settings = glassDefaults();
    settings.liquidGlass.imagePath = writePicture("wall.png", wallpaper(200, 120));
    DrawRun early;
    DrawRun later;
    // Both runs follow the same cursor path and differ only in their start time, so the difference
    // measured comes from the glass's own movement.
    later.sweep.startTime = early.sweep.startTime + 2.0f;
    EXPECT_GT(differingShare(draw(settings, early), draw(settings, later)), 0.05);

    DrawRun left;
    // Two short sweeps on opposite sides, each moving just 0.02 along both axes and starting at
    // the same time. What differs between the pictures is then due to the cursor's place.
    left.sweep.from = {0.2, 0.4};
    left.sweep.to = {0.22, 0.42};
    DrawRun right;
    right.sweep.from = {0.78, 0.55};
    right.sweep.to = {0.8, 0.57};
    EXPECT_GT(differingShare(draw(settings, left), draw(settings, right)), 0.02);
}

struct SettingCase {
    const char* what;
    std::function<void(SettingsSnapshot&)> change;
    // A case that gives no third value takes this one. Cases with a smaller visible effect set a
    // lower floor, but the comparison is strict, so a setting without any effect fails in either
    // case.
    double minimumShare = 0.01;
};

TEST_F(LiquidGlassThemeTest, EverySettingTheBlockSendsChangesThePicture)
{
    const std::vector<SettingCase> cases = {
        {"sizing fit", [](SettingsSnapshot& s) { s.liquidGlass.imageSizing = LiquidGlassImageSizing::fit; }},
        {"sizing original", [](SettingsSnapshot& s) { s.liquidGlass.imageSizing = LiquidGlassImageSizing::original; }},
        {"refraction", [](SettingsSnapshot& s) { s.liquidGlass.refraction = 0.07f; }},
        {"edge lensing", [](SettingsSnapshot& s) { s.liquidGlass.edgeLensing = 1.0f; }},
        {"fresnel", [](SettingsSnapshot& s) { s.liquidGlass.fresnel = 1.2f; }},
        {"specular", [](SettingsSnapshot& s) { s.liquidGlass.specular = 1.0f; }, 0.003},
        {"chromatic", [](SettingsSnapshot& s) { s.liquidGlass.chromaticAberration = 0.02f; }},
        {"surface scale", [](SettingsSnapshot& s) { s.liquidGlass.surfaceScale = 0.3f; }},
        {"surface speed", [](SettingsSnapshot& s) { s.liquidGlass.surfaceSpeed = 1.8f; }},
        {"ripple amplitude", [](SettingsSnapshot& s) { s.liquidGlass.rippleAmplitude = 1.4f; }},
        {"ripple frequency", [](SettingsSnapshot& s) { s.liquidGlass.rippleFrequency = 5.0f; }},
        {"ripple decay", [](SettingsSnapshot& s) { s.liquidGlass.rippleDecay = 0.2f; }},
        {"cursor radius", [](SettingsSnapshot& s) { s.liquidGlass.cursorRadius = 1.2f; }, 0.002},
        {"cursor response", [](SettingsSnapshot& s) { s.liquidGlass.cursorResponse = 0.0f; }, 0.002},
        {"blur", [](SettingsSnapshot& s) { s.liquidGlass.blur = 1.0f; }},
        {"contrast", [](SettingsSnapshot& s) { s.liquidGlass.contrastBoost = 1.7f; }},
        {"tinted",
         [](SettingsSnapshot& s) {
             // The mode and the colour are changed together, so that the tinted mode has a clear
             // colour to show.
             s.liquidGlass.clearTintMode = LiquidGlassClearTintMode::tinted;
             s.tint = {1.0f, 0.3f, 0.5f};
         }},
        {"tint opacity", [](SettingsSnapshot& s) { s.liquidGlass.tintOpacity = 0.8f; }},
        {"brightness", [](SettingsSnapshot& s) { s.liquidGlass.brightness = 0.5f; }},
        {"saturation", [](SettingsSnapshot& s) { s.liquidGlass.saturation = 0.0f; }},
        {"lens off", [](SettingsSnapshot& s) { s.liquidGlass.lensEnabled = false; }},
        {"rounded square lens",
         [](SettingsSnapshot& s) { s.liquidGlass.lensShape = LiquidGlassLensShape::roundedSquare; }, 0.003},
        {"hexagon lens", [](SettingsSnapshot& s) { s.liquidGlass.lensShape = LiquidGlassLensShape::hexagon; }, 0.003},
        {"diamond lens", [](SettingsSnapshot& s) { s.liquidGlass.lensShape = LiquidGlassLensShape::diamond; }, 0.003},
        {"symbol lens", [](SettingsSnapshot& s) { s.liquidGlass.lensShape = LiquidGlassLensShape::sfSymbol; }, 0.003},
        {"lens size", [](SettingsSnapshot& s) { s.liquidGlass.lensSize = 0.2f; }},
        {"lens corner radius",
         [](SettingsSnapshot& s) {
             s.liquidGlass.lensShape = LiquidGlassLensShape::roundedSquare;
             s.liquidGlass.lensSize = 0.2f;
             s.liquidGlass.lensCornerRadius = 1.0f;
         }},
        {"lens edge softness", [](SettingsSnapshot& s) { s.liquidGlass.lensEdgeSoftness = 0.0f; }, 0.002},
        {"lens cut", [](SettingsSnapshot& s) { s.liquidGlass.lensCutIntensity = 0.0f; }, 0.003},
        {"lens magnification", [](SettingsSnapshot& s) { s.liquidGlass.lensMagnification = 0.5f; }, 0.003},
        {"lens refraction boost", [](SettingsSnapshot& s) { s.liquidGlass.lensRefractionBoost = 5.0f; }, 0.003},
        {"lens border", [](SettingsSnapshot& s) { s.liquidGlass.lensShowBorder = true; }, 0.003},
        {"lens border width",
         [](SettingsSnapshot& s) {
             s.liquidGlass.lensShowBorder = true;
             s.liquidGlass.lensBorderWidth = 0.01f;
         },
         0.003},
    };
    SettingsSnapshot base = glassDefaults();
    base.liquidGlass.imagePath = writePicture("wall.png", wallpaper(200, 100));
    // Set here and not left to the defaults, so the lens size case compares 0.2 with a known 0.12
    // and the lens cases share one base.
    base.liquidGlass.lensSize = 0.12f;
    const Picture baseImage = draw(base);
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy of the base, so unlike the pipeline steps above the
        // changes do not add up, and the order of the table is free.
        SettingsSnapshot settings = base;
        c.change(settings);
        EXPECT_GT(differingShare(baseImage, draw(settings)), c.minimumShare);
    }
}

TEST_F(LiquidGlassThemeTest, SettingsOutsideEveryRangeStillDrawAFinitePicture)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    SettingsSnapshot wild = glassDefaults();
    wild.liquidGlass.imagePath = writePicture("wall.png", wallpaper(50, 50));
    // A reference into wild, so the assignments below change the snapshot that is drawn.
    auto& g = wild.liquidGlass;
    g.refraction = inf;
    g.edgeLensing = nan;
    g.fresnel = -inf;
    g.specular = 1.0e30f;
    g.chromaticAberration = nan;
    // Zeros are mixed in with the infinities and NaNs because a size or scale of zero is harmful
    // wherever it is used as a divisor.
    g.surfaceScale = 0.0f;
    g.surfaceSpeed = -inf;
    g.rippleAmplitude = inf;
    g.rippleFrequency = 0.0f;
    g.rippleDecay = -5.0f;
    g.cursorResponse = nan;
    g.blur = inf;
    g.contrastBoost = nan;
    g.tintOpacity = 5.0f;
    g.saturation = -inf;
    g.lensSize = 0.0f;
    g.lensCornerRadius = nan;
    g.lensEdgeSoftness = inf;
    g.lensMagnification = 0.0f;
    g.lensRefractionBoost = nan;
    wild.tint = {nan, inf, -1.0f};
    // The same wild values are drawn with several lens shapes, as each shape has a fragment
    // function of its own and so may do different arithmetic with them.
    for (auto shape :
         {LiquidGlassLensShape::circle, LiquidGlassLensShape::roundedSquare, LiquidGlassLensShape::sfSymbol}) {
        wild.liquidGlass.lensShape = shape;
        DrawRun floats;
        floats.format = gpu::PixelFormat::rgba32Float;
        EXPECT_TRUE(statsOf(draw(wild, floats)).finite);
    }
}

// A painted landscape for the pictures to look at: sky, sun, hills, a lake.
QImage landscape(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at 60 % of the height. Below that Qt carries on with the last colour, so
    // the fill has no gap there.
    QLinearGradient sky(0, 0, 0, height * 0.6);
    sky.setColorAt(0.0, QColor(40, 70, 150));
    sky.setColorAt(1.0, QColor(250, 170, 110));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 230, 160));
    painter.setPen(Qt::NoPen);
    // Both radii come from the height, which keeps the sun round at any aspect ratio. At 1280 x
    // 720 it is centred near (870, 302) with a radius of about 65.
    painter.drawEllipse(QPointF(width * 0.68, height * 0.42), height * 0.09, height * 0.09);
    // Three ridges are painted from back to front, each lower and darker than the last. At a
    // height of 720 their mean lines lie at 360, about 410 and about 461, and each swings by up to
    // about 58. The layer number also changes the wave's length and phase, so the ridges do not
    // run in parallel.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        // The outline starts at the bottom left corner, follows the ridge and goes down to the
        // bottom right, so filling it covers everything below the ridge.
        hills.moveTo(0, height);
        for (int x = 0; x <= width; x += 8)
            hills.lineTo(
                x, height * (0.5 + 0.07 * layer) - height * 0.08 * std::sin(x * (0.011 + 0.004 * layer) + layer * 1.7));
        hills.lineTo(width, height);
        painter.setBrush(QColor(60 - 15 * layer, 90 - 20 * layer, 110 - 25 * layer));
        painter.drawPath(hills);
    }
    // The lake is painted last, over the feet of the hills. The front ridge dips at most to 0.5 +
    // 0.14 + 0.08 = 0.72 of the height, which is where the lake begins, so no sky shows between
    // them.
    QLinearGradient lake(0, height * 0.72, 0, height);
    lake.setColorAt(0.0, QColor(90, 120, 170));
    lake.setColorAt(1.0, QColor(20, 40, 80));
    painter.fillRect(QRectF(0, height * 0.72, width, height * 0.28), lake);
    return image;
}

// Not a check, so left out of test runs: with --gtest_also_run_disabled_tests
// and HALCYONITE_THEME_IMAGES set, draws the glass at a desktop-like size for
// a person to look at.
TEST_F(LiquidGlassThemeTest, DISABLED_PicturesToLookAt)
{
    if (!std::getenv("HALCYONITE_THEME_IMAGES"))
        GTEST_SKIP() << "set HALCYONITE_THEME_IMAGES to a folder to get the pictures";
    // Despite their names these two can be assigned. They are set before the first draw, so that
    // the pictures are made at the larger size.
    kWidth = 640;
    kHeight = 360;
    DrawRun run;
    run.sweep.frames = 10;
    run.sweep.from = {0.36, 0.45};
    run.sweep.to = {0.4, 0.5};
    // The landscape is exactly twice the target in both directions, so it has the same 16:9 shape
    // as the pictures drawn.
    const QString picture = writePicture("landscape.png", landscape(1280, 720));
    const std::vector<std::pair<std::string, std::function<void(SettingsSnapshot&)>>> looks = {
        {"aurora", [](SettingsSnapshot&) {}},
        {"landscape", [&](SettingsSnapshot& s) { s.liquidGlass.imagePath = picture; }},
        {"heart",
         [&](SettingsSnapshot& s) {
             // The looks do not build on one another, since each one starts from the defaults, so
             // every look that needs the landscape sets the path itself.
             s.liquidGlass.imagePath = picture;
             s.liquidGlass.lensShape = LiquidGlassLensShape::sfSymbol;
             s.liquidGlass.lensSymbol = QStringLiteral("heart.fill");
             s.liquidGlass.lensSize = 0.12f;
             s.liquidGlass.lensShowBorder = true;
         }},
        {"rounded",
         [&](SettingsSnapshot& s) {
             s.liquidGlass.imagePath = picture;
             s.liquidGlass.lensShape = LiquidGlassLensShape::roundedSquare;
             s.liquidGlass.lensSize = 0.1f;
             s.liquidGlass.clearTintMode = LiquidGlassClearTintMode::tinted;
             s.tint = {0.6f, 0.8f, 1.0f};
             s.liquidGlass.blur = 1.0f;
         }},
    };
    for (const auto& [name, change] : looks) {
        SettingsSnapshot settings = glassDefaults();
        change(settings);
        // The name of the look becomes the end of the picture's name, so the names in the table
        // must differ or one picture would replace another.
        keep(draw(settings, run), "liquid_glass_look_" + name);
    }
}

// Through the renderer itself: both engines are built, drawn by their rows
// of the draw table, and the liquid glass image size reaches the block.
TEST(PictureThemesThroughTheRenderer, TheRendererDrawsBothThemesAndSendsTheImageSize)
{
    testing::RenderHarness harness(96, 64);
    for (Theme theme : {Theme::glyphs, Theme::liquidGlass}) {
        // Starts from a plain snapshot and not from the theme's own defaults. The tint is set to a
        // visible colour for both themes.
        SettingsSnapshot settings;
        settings.theme = theme;
        settings.tint = {0.6f, 0.85f, 0.4f};
        const auto pixels = harness.render(settings, 4);
        ASSERT_FALSE(pixels.empty());
        EXPECT_GT(testing::visibleShare(pixels), 0.05) << rawValue(theme);
    }

    QTemporaryDir dir;
    SettingsSnapshot settings;
    settings.theme = Theme::liquidGlass;
    settings.liquidGlass.imagePath = dir.filePath("wall.png");
    ASSERT_TRUE(wallpaper(30, 20).save(settings.liquidGlass.imagePath));
    // One rendering hands the path to the renderer's own engine, which starts the read. The
    // picture may not have arrived when this returns, so the block is filled again after the wait
    // below.
    harness.render(settings, 1);
    // The renderer gives out its engines as const, while waiting for the image changes the engine.
    // The cast is there for this wait alone.
    auto& engines = const_cast<ThemeEngines&>(harness.renderer().themeEngines());
    ASSERT_TRUE(engines.liquidGlass->finishLoadingImage(kSettleTimeout));
    // The lambda is called on the spot and only builds the display argument. Its id is the
    // harness's default display and its frame has the harness's size, 96 x 64.
    const SimulationUniforms block = harness.renderer().fillUniforms(harness.frame(settings), [&] {
        DisplayContext display;
        display.id = testing::RenderHarness::defaultDisplayID;
        display.frameGlobal = QRectF(0, 0, 96, 64);
        return display;
    }());
    // The picture is 30 x 20, so swapped axes, or the display's 96 x 64 sent in its place, would
    // be noticed.
    EXPECT_EQ(block.liquidGlassImageSize.x, 30.0f);
    EXPECT_EQ(block.liquidGlassImageSize.y, 20.0f);
    EXPECT_EQ(block.liquidGlassHasImage, 1u);
}

} // namespace
} // namespace halcyonite
