// The renderer on a real GL context (llvmpipe): what each theme encodes and
// draws, the preview's differences, capture requests, skipped displays and
// set-up failures. The counting seam of the GPU layer watches the encoders;
// the drawable layers hand their frames to read-back sinks.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstring>
#include <optional>
#include <map>
#include <span>

#include "engine/GpuMathCurveBuffer.h"
#include "engine/ThemeDrawTable.h"
#include "render/RenderingError.h"
#include "render/SharedFieldBuilder.h"
#include "support/CapturedStandardError.h"
#include "support/RenderHarness.h"
#include "themes/AsciiTheme.h"
#include "themes/ContourTheme.h"
#include "themes/NeonTheme.h"
#include "themes/ThemeEngineError.h"
#include "themes/WeatherTheme.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::RenderHarness;

// The drawable is 48 by 32 pixels, 1536 in a frame. The sides differ so that a check of width
// against height cannot pass with the two swapped.
constexpr std::uint32_t kWidth = 48;
constexpr std::uint32_t kHeight = 32;

SettingsSnapshot themed(Theme theme)
{
    SettingsSnapshot settings;
    settings.theme = theme;
    return settings;
}

// An empty vector gives false although std::all_of would give true for it, so a test that expects
// true here also proves that pixels were read back.
bool allPixels(const std::vector<Bgra>& pixels, Bgra expected)
{
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [&](const Bgra& p) { return p == expected; });
}

// A second desktop display whose frames the test keeps.
struct ExtraDisplay {
    // The copy of the harness's context under another id, with a layer of its own, so frames drawn
    // here do not reach the harness's sink.
    DisplaySurface surface;
    // Null until the layer presents its first frame; each later frame replaces it. Tests read its
    // texture to compare with what the renderer handed out.
    std::shared_ptr<gpu::PresentedDrawable> latest;
};

// Builds a display that the renderer accepts as a full one: context, sized layer, consumer and
// field resources. It lives on the heap because the consumer keeps its raw address, which stays
// the same when the unique_ptr is moved to the caller. The caller must keep it for as long as
// frames may still be presented to its layer.
std::unique_ptr<ExtraDisplay> addDisplay(RenderHarness& harness, std::uint32_t id)
{
    auto display = std::make_unique<ExtraDisplay>();
    display->surface.context = harness.surface().context;
    display->surface.context.id = id;
    display->surface.layer = harness.device().makeDrawableLayer();
    display->surface.layer->setDrawableSize(harness.width(), harness.height());
    display->surface.layer->setConsumer(
        [raw = display.get()](std::shared_ptr<gpu::PresentedDrawable> frame) { raw->latest = std::move(frame); });
    // Without field resources under this id the renderer drops the display's frames, as the test
    // with display 42 shows, so they are made before the display is handed out.
    harness.renderer().preparePreviewResources(id, display->surface.context.gridSize);
    return display;
}

class RendererTest : public ::testing::Test {
protected:
    RenderHarness harness{kWidth, kHeight};

    // Draws one desktop frame into a surface the test chose, where the harness's own render call
    // uses the default one. Waiting for the queue lets the test look at counters, capture answers
    // and the presented frame right after the call, with nothing of the frame still running.
    void renderOn(const DisplaySurface& surface, const SettingsSnapshot& settings)
    {
        harness.renderer().render(surface, harness.frame(settings), nullptr, 0);
        harness.renderer().commandQueue()->waitUntilIdle();
    }
};

// A theme with nothing to draw must still present a frame, or the picture of the theme before it
// would stay. The two targets differ in alpha alone: the desktop clears to alpha 0, the preview to
// opaque black.
TEST_F(RendererTest, ThemesWithoutADrawClearTheDesktopTransparentAndThePreviewBlack)
{
    for (Theme theme : {Theme::ticker, Theme::garden, Theme::video}) {
        SCOPED_TRACE(rawValue(theme).data());
        // The counts below are totals since the last reset. Starting each theme from zero makes
        // them exactly one desktop frame and one preview frame, hence 2 presents and 2 commits.
        harness.counter().reset();
        EXPECT_TRUE(allPixels(harness.render(themed(theme)), Bgra{0, 0, 0, 0}));
        EXPECT_TRUE(allPixels(harness.renderPreview(themed(theme)), Bgra{0, 0, 0, 255}));
        EXPECT_EQ(harness.counter().drawCount, 0);
        EXPECT_EQ(harness.counter().dispatchCount, 0) << "the field is left as it is";
        EXPECT_EQ(harness.counter().presentCount, 2);
        EXPECT_EQ(harness.counter().commitCount, 2) << "one command buffer per display and frame";
    }
}

TEST_F(RendererTest, SpaceRunsNoFieldPassAndBindsNoTexture)
{
    // A control: contour shows that the counter does see field passes in this set-up, so the zero
    // that follows for space means something.
    harness.render(themed(Theme::contour));
    EXPECT_GT(harness.counter().dispatchCount, 0) << "contour runs the field passes";

    harness.counter().reset();
    harness.render(themed(Theme::space));
    EXPECT_EQ(harness.counter().dispatchCount, 0);
    ASSERT_EQ(harness.counter().drawCount, 1);
    const gpu::DrawEvent& draw = harness.counter().draws[0];
    EXPECT_TRUE(draw.fragment.textures.empty());
    EXPECT_EQ(draw.vertexCount, 3u);
    // The uniform block is sent at index 0 even though nothing is sampled, since the shader's
    // inputs come from it alone.
    EXPECT_TRUE(draw.fragment.bytesAs<SimulationUniforms>(0));
}

// Tide's waterline depends on the column alone: its own kernel writes it
// once a column, after the field passes, into the buffer the draw reads.
TEST_F(RendererTest, TideWritesEachColumnsWaterlineThenDrawsReadingIt)
{
    harness.render(themed(Theme::tide));
    const auto& dispatches = harness.counter().dispatches;
    ASSERT_FALSE(dispatches.empty());
    // The last dispatch of the frame is the waterline, which proves the order: the field passes
    // come first because the waterline is worked out from their result.
    const gpu::DispatchEvent& waterline = dispatches.back();
    EXPECT_EQ(waterline.pipeline->functionName(), "tide_shore");
    EXPECT_EQ(waterline.threads.width, kWidth);
    // One thread for each pixel column and a single row: 48 by 1 here, not 48 by 32.
    EXPECT_EQ(waterline.threads.height, 1u);
    ASSERT_EQ(harness.counter().drawCount, 1);
    const gpu::DrawEvent& draw = harness.counter().draws[0];
    // Checked before the calls to at(3) below, which would throw on a missing binding and hide
    // which side lacks it.
    ASSERT_TRUE(waterline.bound.buffers.count(3) && draw.fragment.buffers.count(3));
    EXPECT_EQ(draw.fragment.buffers.at(3).first, waterline.bound.buffers.at(3).first);
    // Eight bytes a column, so at least 48 * 8 = 384 bytes. A bigger buffer is allowed.
    EXPECT_GE(draw.fragment.buffers.at(3).first->length(), std::size_t{kWidth} * 8);
}

// The draw reads the grid of the field it samples, also on a frame where
// the display's grid has changed and its field has not been made again yet.
TEST_F(RendererTest, FieldThemesSendTheResourcesGridAndBindFieldAndWindow)
{
    // The rows run in order on one harness. The second changes only the surface's context to 37 by
    // 21 and leaves the field resources as they were, which is the state between a grid change and
    // the next making of the field.
    struct Case {
        const char* what;
        GridSize displayGrid; // zero: the one the field was made for
    };
    const Case cases[] = {
        {"the display's grid is the field's", {}},
        {"the display's grid changed, the field not yet", {37, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero columns leave the context alone, so the first row runs with the grid the harness
        // was set up with.
        if (c.displayGrid.columns != 0)
            harness.surface().context.gridSize = c.displayGrid;
        harness.counter().reset();
        harness.render(themed(Theme::contour));
        ASSERT_EQ(harness.counter().drawCount, 1);
        const gpu::DrawEvent& draw = harness.counter().draws[0];
        const SharedFieldResources* resources =
            harness.renderer().sharedFieldBuilder().resources(RenderHarness::defaultDisplayID);
        ASSERT_TRUE(resources);
        // Guards the test itself: if the field really had 37 columns, the display's grid and the
        // field's would agree and the checks on the block's grid could not tell which one was
        // sent.
        ASSERT_NE(resources->gridSize.columns, 37u);
        // currentField() is asked after the frame, when the ping-pong flag has been written back,
        // so it names the texture this frame's last step wrote. Binding the step's source instead
        // would show the field one step late.
        EXPECT_EQ(draw.fragment.textures.at(0), resources->currentField()) << "the field just integrated";
        EXPECT_EQ(draw.fragment.textures.at(1), resources->windowInfluenceTexture);
        const auto block = draw.fragment.bytesAs<SimulationUniforms>(0);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->gridSize.x, resources->gridSize.columns);
        EXPECT_EQ(block->gridSize.y, resources->gridSize.rows);
        const auto size = draw.fragment.bytesAs<UniformFloat2>(1);
        ASSERT_TRUE(size);
        // Index 1 carries the drawable's size in pixels, 48 by 32, and not the grid's size in
        // cells, which the block at index 0 carries.
        EXPECT_EQ(size->x, float(kWidth));
        EXPECT_EQ(size->y, float(kHeight));
        EXPECT_TRUE(draw.fragment.bytesAs<UniformFloat4>(2));
    }
}

// The position in a row's list is the texture index the shader reads. Window, for example, is at
// index 1 for contour but at 2 for smoke, because smoke has force in between. A change of order in
// a shader has to be made in this table and in the draw code together.
TEST_F(RendererTest, EachThemeBindsItsTexturesByIndex)
{
    enum Source { field, force, window, cursor, signText, signInk, characterAtlas, asciiPicture, asciiCells };
    struct Case {
        Theme theme;
        std::vector<Source> textures;
    };
    const std::vector<Case> cases{
        {Theme::contour, {field, window}},
        {Theme::tide, {field, window}},
        {Theme::math, {field, window}},
        {Theme::helix, {field, window}},
        {Theme::smoke, {field, force, window}},
        {Theme::magnetic, {field, force, window, cursor}},
        {Theme::pulse, {field, force, window, cursor}},
        {Theme::net, {field, force, window, cursor}},
        {Theme::neon, {field, window, signText, signInk}},
        {Theme::ascii, {field, force, characterAtlas, asciiPicture, asciiCells}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.theme).data());
        harness.counter().reset();
        harness.render(themed(c.theme));
        ASSERT_EQ(harness.counter().drawCount, 1);
        EXPECT_GT(harness.counter().dispatchCount, 0);
        const SharedFieldResources* r =
            harness.renderer().sharedFieldBuilder().resources(RenderHarness::defaultDisplayID);
        const ThemeEngines& engines = harness.renderer().themeEngines();
        // Built anew after each frame, since currentField() changes with every integrated frame.
        // It also reads the neon and ascii engines on every row, from contour on, so it relies on
        // a harness without a start theme having all engines built.
        const std::map<Source, std::shared_ptr<gpu::Texture>> bySource{
            {field, r->currentField()},
            {force, r->forceTexture},
            {window, r->windowInfluenceTexture},
            {cursor, r->cursorInfluenceTexture},
            {signText, engines.neon->textTexture()},
            {signInk, engines.neon->inkTexture()},
            {characterAtlas, engines.ascii->atlasTexture()},
            {asciiPicture, engines.ascii->imageTexture()},
            {asciiCells, r->asciiCellTexture},
        };
        const auto& bound = harness.counter().draws[0].fragment.textures;
        // Equal sizes rule out an extra texture bound past the end of the list, which the loop
        // over the expected ones would not notice.
        ASSERT_EQ(bound.size(), c.textures.size());
        for (std::size_t index = 0; index < c.textures.size(); ++index) {
            // A null texture on both sides would compare equal, so the expected one is first shown
            // to exist.
            EXPECT_TRUE(bySource.at(c.textures[index])) << "index " << index;
            EXPECT_EQ(bound.at(std::uint32_t(index)), bySource.at(c.textures[index])) << "index " << index;
        }
        EXPECT_EQ(harness.counter().draws[0].fragment.bytesAs<SimulationUniforms>(0)->gridSize.x, r->gridSize.columns);
    }
}

// Rain and snow are both switched on so that the frame has all three draws. The test then ties
// each draw to its source: the composite to weather's textures, the particle draws to the counts
// in the uniform block.
TEST_F(RendererTest, WeatherRunsItsOwnKernelsThenTheCompositeRainAndSnow)
{
    SettingsSnapshot settings = themed(Theme::weather);
    settings.weather.rainEnabled = true;
    settings.weather.snowEnabled = true;
    auto& builder = harness.renderer().sharedFieldBuilder();
    // A copy of the flag from before the frame. It is compared afterwards, since a field pass that
    // ran and was committed would have flipped it.
    const bool fieldFlag = builder.resources(RenderHarness::defaultDisplayID)->useAAsSource;
    harness.render(settings);

    ASSERT_GT(harness.counter().dispatchCount, 0);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // kernel's name starts with "weather_".
    for (const gpu::DispatchEvent& dispatch : harness.counter().dispatches)
        EXPECT_EQ(dispatch.pipeline->functionName().rfind("weather_", 0), 0u)
            << dispatch.pipeline->functionName() << ": the shared field is left alone";
    const SharedFieldResources* r = builder.resources(RenderHarness::defaultDisplayID);
    EXPECT_EQ(r->useAAsSource, fieldFlag);

    ASSERT_EQ(harness.counter().drawCount, 3) << "composite, rain, snow";
    const gpu::DrawEvent& composite = harness.counter().draws[0];
    EXPECT_EQ(composite.pipeline, harness.renderer().themeEngines().weather->renderPipeline());
    EXPECT_EQ(composite.fragment.textures.at(0), r->weatherPrecipTexture);
    EXPECT_EQ(composite.fragment.textures.at(1), r->weatherSnowAccumTexture);
    // Fog ping-pongs like the field does. Asked after the frame, currentFog() gives the texture
    // the passes wrote last, and the composite must have sampled that one.
    EXPECT_EQ(composite.fragment.textures.at(2), r->currentFog()) << "the fog as this frame's passes left it";
    EXPECT_EQ(composite.fragment.buffers.at(3).first, r->weatherLightningStateBuffer);
    const auto block = composite.fragment.bytesAs<SimulationUniforms>(0);
    ASSERT_TRUE(block);
    // The number of instances is not a constant of the test: it is read from the block the same
    // frame sent, so the draw and the shader must agree on how many drops there are.
    EXPECT_EQ(harness.counter().draws[1].instanceCount, block->weatherRainCount);
    EXPECT_EQ(harness.counter().draws[1].vertexCount, 6u);
    EXPECT_EQ(harness.counter().draws[2].instanceCount, block->weatherSnowCount);
}

// Follows each flag through two frames: a committed one must flip it, a dropped one must not. If a
// dropped frame flipped it, the next frame would read the texture that was never written.
TEST_F(RendererTest, FieldFlagIsWrittenBackOnlyForCommittedFrames)
{
    // Contour flips the field's ping-pong flag, weather with fast clouds its
    // fog's every frame.
    const std::pair<Theme, bool SharedFieldResources::*> cases[] = {
        {Theme::contour, &SharedFieldResources::useAAsSource},
        {Theme::weather, &SharedFieldResources::useAAsWeatherFogSource}};
    auto& builder = harness.renderer().sharedFieldBuilder();
    // The flag is a pointer to member, so the same steps test the field's flag for contour and the
    // fog's flag for weather.
    for (const auto& [theme, flag] : cases) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        SettingsSnapshot settings = themed(theme);
        // Fog must be on and moving for weather to advance its ping-pong. Contour gets the same
        // settings, but its row looks only at the field's flag.
        settings.weather.fogEnabled = true;
        settings.weather.fog.speed = 1.0f;
        const bool before = builder.resources(RenderHarness::defaultDisplayID)->*flag;
        harness.render(settings);
        EXPECT_NE(builder.resources(RenderHarness::defaultDisplayID)->*flag, before);

        // No drawable: the frame is dropped, field state and all.
        DisplaySurface sizeless = harness.surface();
        // The layer gets no drawable size, so it has no drawable to give. The copied surface keeps
        // the default display's id, which means it uses the same field resources whose flag is
        // being watched.
        sizeless.layer = harness.device().makeDrawableLayer();
        // Taken after the committed frame, as that frame has just flipped the flag; the value from
        // before it would be the wrong one to compare with.
        const bool now = builder.resources(RenderHarness::defaultDisplayID)->*flag;
        harness.counter().reset();
        renderOn(sizeless, settings);
        EXPECT_EQ(builder.resources(RenderHarness::defaultDisplayID)->*flag, now);
        EXPECT_EQ(harness.counter().commitCount, 0);
    }
}

TEST_F(RendererTest, HelixDrawsOncePerInstanceWithOnlyTheHelixFieldsChanged)
{
    // Three instances make three draws in one frame. The first two have a coordinate far outside
    // the range, 5 and -7, to show the limit of 1.2 on both axes and both signs, while their other
    // coordinates, -0.25 and -0.5, must arrive unchanged.
    SettingsSnapshot settings = themed(Theme::helix);
    HelixInstance a;
    a.positionX = 5.0f;
    a.positionY = -0.25f;
    HelixInstance b;
    b.positionX = -0.5f;
    b.positionY = -7.0f;
    b.radius = 0.45f;
    b.strandColorR = 0.1f;
    HelixInstance c;
    c.twistSpeed = 2.0f;
    c.rotation = -1.0f;
    c.wobble = 0.2f;
    settings.helix.instances = {a, b, c};
    harness.render(settings);

    ASSERT_EQ(harness.counter().drawCount, 3);
    std::vector<SimulationUniforms> blocks;
    for (const gpu::DrawEvent& draw : harness.counter().draws) {
        const auto block = draw.fragment.bytesAs<SimulationUniforms>(0);
        ASSERT_TRUE(block);
        // Copied by value so that the blocks can be compared with each other after the loop over
        // the draws.
        blocks.push_back(*block);
    }
    // Outside the helix fields every byte is the same in all three draws.
    constexpr std::size_t helixBegin = offsetof(SimulationUniforms, helixRadius);
    // The range from helixRadius through helixRotation is taken as the fields that may differ
    // between instances. The test depends on these being side by side in SimulationUniforms: a new
    // field set for each instance has to go between the two, or the comparisons below will fail on
    // it.
    constexpr std::size_t helixEnd = offsetof(SimulationUniforms, helixRotation) + sizeof(float);
    const auto bytes = [](const SimulationUniforms& u) { return reinterpret_cast<const std::byte*>(&u); };
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        // Compares the bytes before the range and, next, those after it. memcmp sees padding as
        // well, so the three blocks have to be copies of one block and not filled one by one with
        // stray bytes in the gaps.
        EXPECT_EQ(std::memcmp(bytes(blocks[0]), bytes(blocks[i]), helixBegin), 0);
        EXPECT_EQ(std::memcmp(bytes(blocks[0]) + helixEnd, bytes(blocks[i]) + helixEnd,
                              sizeof(SimulationUniforms) - helixEnd),
                  0);
    }
    EXPECT_EQ(blocks[0].helixInstancePosition.x, 1.2f) << "x = 5 reaches the GPU at the edge limit";
    EXPECT_EQ(blocks[0].helixInstancePosition.y, -0.25f);
    EXPECT_EQ(blocks[1].helixInstancePosition.x, -0.5f);
    EXPECT_EQ(blocks[1].helixInstancePosition.y, -1.2f);
    EXPECT_EQ(blocks[1].helixRadius, 0.45f);
    EXPECT_EQ(blocks[1].helixStrandColor.x, 0.1f);
    // The colour has three parts in a lane of four; the fourth must stay 0 when an instance's
    // colour is written over the block's.
    EXPECT_EQ(blocks[1].helixStrandColor.zeroLane, 0.0f);
    EXPECT_EQ(blocks[2].helixTwistSpeed, 2.0f);
    EXPECT_EQ(blocks[2].helixRotation, -1.0f);
    EXPECT_EQ(blocks[2].helixWobble, 0.2f);
}

// An empty list must not mean an empty picture. The renderer falls back to a single draw with the
// position at 0, 0, so the loop over instances cannot simply run zero times.
TEST_F(RendererTest, HelixWithoutInstancesDrawsOnceAtTheCentre)
{
    SettingsSnapshot settings = themed(Theme::helix);
    settings.helix.instances.clear();
    harness.render(settings);
    ASSERT_EQ(harness.counter().drawCount, 1);
    const auto block = harness.counter().draws[0].fragment.bytesAs<SimulationUniforms>(0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->helixInstancePosition.x, 0.0f);
    EXPECT_EQ(block->helixInstancePosition.y, 0.0f);
}

// Follows the curve's buffer through its life: bound while math draws, freed by a desktop frame of
// another theme, made again on return. The points are at buffer index 3, their number at 4 and the
// domain at 5.
TEST_F(RendererTest, MathBindsTheCurveAndLeavingMathFreesIt)
{
    SettingsSnapshot math = themed(Theme::math);
    harness.render(math);
    ASSERT_EQ(harness.counter().drawCount, 1);
    // A reference into the counter's list of draws, so it may be used only up to the next reset.
    // The number of points is copied out above that for the comparison at the end.
    const gpu::DrawEvent& draw = harness.counter().draws[0];
    const auto count = draw.fragment.bytesAs<std::uint32_t>(4);
    const auto domain = draw.fragment.bytesAs<UniformFloat2>(5);
    ASSERT_TRUE(count && domain);
    EXPECT_GE(*count, 2u) << "the default preset has points";
    EXPECT_GE(domain->x, 1.0f);
    ASSERT_TRUE(draw.fragment.buffers.count(3));
    // A weak pointer, because a shared one held by the test would itself keep the buffer alive and
    // expired() could never become true.
    std::weak_ptr<gpu::Buffer> firstCurve = draw.fragment.buffers.at(3).first;
    // A point is two floats, 8 bytes, so the buffer must hold at least the sent count times 8. It
    // may be larger than the points in use.
    EXPECT_GE(firstCurve.lock()->length(), std::size_t{*count} * 8);

    harness.counter().reset();
    harness.render(themed(Theme::contour));
    // Recorded draws hold shared pointers to the buffers they bound. They are dropped before the
    // check, so that only the renderer could still be keeping the curve.
    harness.counter().reset();
    EXPECT_TRUE(firstCurve.expired()) << "a desktop frame of another theme frees the curve";

    harness.render(math);
    ASSERT_EQ(harness.counter().drawCount, 1);
    EXPECT_EQ(harness.counter().draws[0].fragment.bytesAs<std::uint32_t>(4), count) << "rebuilt on return";
}

// The counterpart of the test above: a preview frame of another theme must not free the curve,
// since the desktop may still be showing math and would have to rebuild it for its next frame.
TEST_F(RendererTest, PreviewKeepsTheMathCurve)
{
    harness.render(themed(Theme::math));
    std::weak_ptr<gpu::Buffer> curve = harness.counter().draws.at(0).fragment.buffers.at(3).first;
    harness.counter().reset();
    harness.renderPreview(themed(Theme::contour));
    harness.counter().reset();
    EXPECT_FALSE(curve.expired());
}

// The frame has to be given up before anything is encoded or presented. Not raising matters as
// much as not drawing, because a display can show up between two updates of the list and its
// frames start working once its resources are made.
TEST_F(RendererTest, DisplayWithoutFieldResourcesDrawsNothingAndRaisesNothing)
{
    DisplaySurface fresh = harness.surface();
    fresh.context.id = 42; // appeared after the last display-list update
    EXPECT_NO_THROW(renderOn(fresh, themed(Theme::contour)));
    EXPECT_EQ(harness.counter().commitCount, 0);
    EXPECT_EQ(harness.counter().presentCount, 0);
    EXPECT_EQ(harness.counter().drawCount, 0);
}

TEST_F(RendererTest, CaptureRequestIsAnsweredByItsOwnDisplayOnly)
{
    // Two displays besides the default one, each with its own field resources, so that a frame of
    // the wrong display is a full frame and could have answered if the id were not compared.
    auto display3 = addDisplay(harness, 3);
    auto display7 = addDisplay(harness, 7);
    int calls = 0;
    QImage captured;
    // The request names display 7. The callback writes to the test's locals by reference, which
    // holds because the request is answered before the test ends.
    harness.renderer().setPendingPreviewCapture(PreviewCaptureRequest{7, [&](QImage image) {
                                                                          ++calls;
                                                                          captured = std::move(image);
                                                                      }});
    // A picture that is the same upside down could not reveal a flipped copy, so the helix is
    // moved off the centre to 0.6, -0.4.
    SettingsSnapshot settings = themed(Theme::helix);
    settings.helix.instances.front().positionX = 0.6f;
    settings.helix.instances.front().positionY = -0.4f;

    // The frames come in this order on purpose: another display, then the preview, then the named
    // display. The request has to survive the first two still waiting.
    renderOn(display3->surface, settings);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(harness.renderer().hasPendingPreviewCapture());
    harness.renderPreview(settings);
    EXPECT_EQ(calls, 0) << "the preview never answers";

    renderOn(display7->surface, settings);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(harness.renderer().hasPendingPreviewCapture());
    ASSERT_FALSE(captured.isNull());
    ASSERT_TRUE(display7->latest);
    // Read from the very drawable that display 7 presented, so the captured image is compared with
    // what was shown and not with a second rendering.
    const auto pixels = gpu::testing::readBgra(*display7->latest->texture());
    // The helix off centre makes the frame lopsided, so a flipped copy shows.
    std::vector<Bgra> flipped;
    // Builds the upside-down copy row by row. The test y-- > 0 compares first and then lowers the
    // unsigned y, so the body sees 31 down to 0 and never wraps.
    for (std::uint32_t y = kHeight; y-- > 0;)
        flipped.insert(flipped.end(), pixels.begin() + y * kWidth, pixels.begin() + (y + 1) * kWidth);
    // Checks the premise: if the frame equalled its own mirror image, the row comparison below
    // would pass for a flipped capture too.
    ASSERT_NE(flipped, pixels);
    ASSERT_EQ(captured.width(), int(kWidth));
    ASSERT_EQ(captured.height(), int(kHeight));
    EXPECT_EQ(captured.format(), QImage::Format_ARGB32_Premultiplied);
    // Each row is compared as 48 * 4 = 192 raw bytes through its scan line, so the order of rows
    // and of channels both count and a failure names the row.
    for (std::uint32_t y = 0; y < kHeight; ++y)
        ASSERT_EQ(std::memcmp(captured.constScanLine(int(y)), &pixels[std::size_t{y} * kWidth], kWidth * 4), 0)
            << "row " << y;

    renderOn(display7->surface, settings);
    EXPECT_EQ(calls, 1) << "answered once";
}

// There is one waiting place, and a new request takes it. The request that was there is dropped
// without a call, so a waiter must not count on hearing back; a bounded wait like the one in
// PreviewCaptureWait covers that.
TEST_F(RendererTest, NewerCaptureRequestReplacesTheWaitingOne)
{
    int first = 0;
    int second = 0;
    harness.renderer().setPendingPreviewCapture(
        PreviewCaptureRequest{RenderHarness::defaultDisplayID, [&](QImage) { ++first; }});
    harness.renderer().setPendingPreviewCapture(
        PreviewCaptureRequest{RenderHarness::defaultDisplayID, [&](QImage) { ++second; }});
    // Ticker has no draw of its own, so this also shows that a frame that is only cleared answers
    // a capture.
    harness.render(themed(Theme::ticker));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(RendererTest, ImageFromTextureKeepsRowsColoursAndPremultipliedAlpha)
{
    // 2 x 2, every pixel different: a flip or a channel swap shows.
    const std::array<Bgra, 4> texels{Bgra{0, 0, 255, 255}, Bgra{0, 255, 0, 255},  // top: red, green
                                     Bgra{255, 0, 0, 255}, Bgra{0, 64, 64, 128}}; // bottom: blue, half yellow
    auto texture = harness.device().makeTexture(
        gpu::TextureDescriptor::texture2D(gpu::PixelFormat::bgra8Unorm, 2, 2, gpu::TextureUsage::shaderRead));
    // 8 is the length of a row in bytes: 2 pixels of 4 bytes each.
    texture->replaceRegion(gpu::Region::make2D(0, 0, 2, 2), 0, texels.data(), 8);
    const QImage image = Renderer::imageFromTexture(*texture);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgba(0, 0, 255, 255));
    // Only alpha is checked on the translucent pixel. Its colour is stored premultiplied, 64 at
    // alpha 128 standing for about full 255 / 2 strength, and reading it back as plain colour
    // would bring in rounding.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 128);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);

    // The image format expects blue first. An rgba8 texture has red first, so copying its bytes
    // would swap the two; the function answers with a null image instead of converting.
    auto rgba = harness.device().makeTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, 2, 2));
    EXPECT_TRUE(Renderer::imageFromTexture(*rgba).isNull()) << "bytes in another order are not a frame";
}

// The curve buffer keeps slots. bindFor claims the current one for a command buffer, and a write
// while that claim stands must go to another slot. Without a claim, a write reuses what is there,
// so the number of slots grows with frames in flight and not with frames drawn.
TEST_F(RendererTest, AnimatedCurveNeverRewritesPointsAFrameStillReads)
{
    auto curve = GpuMathCurveBuffer::make(harness.renderer().device(), 16);
    ASSERT_TRUE(curve);
    const std::array<MathCurvePoint, 2> first{{{1, 2}, {3, 4}}};
    const std::array<MathCurvePoint, 2> second{{{5, 6}, {7, 8}}};
    curve->write(first, {});

    // A frame binds the points, then the next frame's curve is written
    // before the first has finished.
    auto frame = harness.renderer().commandQueue()->makeCommandBuffer();
    // From here the first slot belongs to this command buffer, although nothing has been committed
    // yet; the claim begins with the binding.
    auto read = curve->bindFor(*frame);
    curve->write(second, {});
    EXPECT_EQ(std::memcmp(read->contents(), first.data(), sizeof first), 0) << "the frame in flight keeps its points";
    // The write found its slot claimed and had to take a second one. The number stays at 2 in all
    // the checks that follow, which is how the test sees that slots are used again.
    EXPECT_EQ(curve->slotCount(), 2u);
    auto next = harness.renderer().commandQueue()->makeCommandBuffer();
    auto nextRead = curve->bindFor(*next);
    // Different buffers, so the first frame can read 1, 2, 3, 4 while the next one reads 5, 6, 7,
    // 8.
    EXPECT_NE(nextRead, read);
    EXPECT_EQ(std::memcmp(nextRead->contents(), second.data(), sizeof second), 0);

    // Once both are done, writing needs no new copy.
    for (auto* commandBuffer : {frame.get(), next.get()}) {
        // Both claims end only when the command buffers complete, so each is committed and waited
        // for before the next writes.
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
    }
    // Two writes in a row with no binding in between: neither finds a claimed slot, so neither may
    // add a third.
    curve->write(first, {});
    curve->write(second, {});
    EXPECT_EQ(curve->slotCount(), 2u);

    // A command buffer dropped without commit gives its claim back too.
    auto dropped = harness.renderer().commandQueue()->makeCommandBuffer();
    auto claimed = curve->bindFor(*dropped);
    // Destroying the command buffer must release the claim just as completion does. A claim left
    // behind here would block the slot for good, and every dropped frame would cost another one.
    dropped.reset();
    curve->write(first, {});
    EXPECT_EQ(curve->slotCount(), 2u);
    // The claimed slot held the second curve. Finding the first curve in it now shows that the
    // write went into this same slot and not into the other free one.
    EXPECT_EQ(std::memcmp(claimed->contents(), first.data(), sizeof first), 0) << "rewritten in place";
}

// The shader folder as built in, less the files named.
std::unique_ptr<QTemporaryDir> shadersWithout(std::initializer_list<QString> left)
{
    // QTemporaryDir deletes the folder when it is destroyed, so the caller has to hold the result
    // while a renderer may still read shaders from it.
    auto folder = std::make_unique<QTemporaryDir>();
    QDirIterator files(QStringLiteral(":/shaders"), QDir::Files);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        // Names are compared without their path. An empty list copies every file, which is how the
        // function below gets a whole folder to damage.
        if (!std::count(left.begin(), left.end(), file.fileName()))
            QFile::copy(file.filePath(), folder->filePath(file.fileName()));
    }
    return folder;
}

// The shader folder as built in, with a line that does not compile put after
// `line` (a function's marker or a line of its own) of `file`; null when the
// file has no such line.
std::unique_ptr<QTemporaryDir> shadersBrokenAfter(const QString& file, const QByteArray& line)
{
    auto folder = shadersWithout({});
    QFile broken(folder->filePath(file));
    if (!broken.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray text = broken.readAll();
    broken.close();
    // The newline is part of the search, so a longer line that merely begins with the same text is
    // not taken for it. Callers assert on the null result, so a renamed marker fails the test
    // instead of leaving an undamaged shader behind.
    if (!text.contains(line + "\n"))
        return nullptr;
    text.replace(line + "\n", line + "\nthis is not GLSL;\n");
    if (!broken.open(QIODevice::WriteOnly | QIODevice::Truncate) || broken.write(text) != text.size())
        return nullptr;
    return folder;
}

TEST(RendererStartThemeTest, OnlyTheStartThemesEngineIsBuiltAndAnotherDrawsAsIfBuiltAtSetUp)
{
    // Each row: the theme shown at start, and a theme with another engine
    // (its images, textures and own passes) chosen afterwards.
    const std::vector<std::pair<Theme, Theme>> rows{
        {Theme::contour, Theme::neon},      {Theme::math, Theme::ascii}, {Theme::ticker, Theme::weather},
        {Theme::smoke, Theme::liquidGlass}, {Theme::neon, Theme::space}, {Theme::video, Theme::glyphs},
        {Theme::helix, Theme::tide}, // one engine, the later theme's pipeline built late
    };
    for (const auto& [start, later] : rows) {
        SCOPED_TRACE(std::string(rawValue(start)) + " then " + std::string(rawValue(later)));
        std::vector<Bgra> eager;
        {
            // The reference: a harness without a start theme, which has everything built at
            // set-up. Only its pixels leave this scope. Both runs draw 2 frames and then 3, since
            // the field moves on with each frame and pictures are comparable only after equal
            // numbers.
            RenderHarness harness(kWidth, kHeight);
            harness.render(themed(start), 2);
            eager = harness.render(themed(later), 3);
        }
        RendererOptions options;
        options.startTheme = start;
        RenderHarness harness(kWidth, kHeight, options);
        const ThemeEngines& engines = harness.renderer().themeEngines();
        // The engine is optional: a theme without one, such as ticker, equals none of the kinds,
        // so for that row no engine at all may exist after set-up.
        const auto startEngine = themeDraw(start).engine;
        for (const ThemeEngineKind kind :
             {ThemeEngineKind::contour, ThemeEngineKind::neon, ThemeEngineKind::ascii, ThemeEngineKind::weather,
              ThemeEngineKind::liquidGlass, ThemeEngineKind::glyph})
            EXPECT_EQ(engines.has(kind), startEngine == kind) << static_cast<int>(kind);
        // Contour's engine serves several themes with a pipeline for each. Even when it is the
        // start engine, only the start theme's pipeline may be there; tide, in the row that starts
        // with helix, is still to come.
        if (engines.contour)
            for (const auto& row : ContourTheme::pipelineRows)
                EXPECT_EQ(engines.contour->isBuilt(row.theme), row.theme == start) << row.fragmentFunction;
        harness.render(themed(start), 2);
        const std::vector<Bgra> lazy = harness.render(themed(later), 3);
        // The later theme's engine exists only because its frames were drawn; the loop above found
        // it absent, apart from the row where both themes share one engine.
        EXPECT_TRUE(engines.has(*themeDraw(later).engine));
        ASSERT_EQ(lazy.size(), eager.size());
        EXPECT_TRUE(lazy == eager) << "the engine built late draws another picture";
        // Two blank pictures would be equal as well, so the comparison is backed by a check that
        // something was drawn.
        EXPECT_FALSE(allPixels(lazy, Bgra{0, 0, 0, 0}));
    }
}

// Three frames of a theme that cannot be built: each clears the drawable and
// is presented, and the failure is said once. What was written.
std::string renderUnbuildable(RenderHarness& harness, const SettingsSnapshot& settings)
{
    test::CapturedStandardError log;
    // The harness's count runs on from earlier frames, so the difference is taken. It must be 3: a
    // theme that fails still presents each of its frames.
    const int before = harness.presentedFrames();
    EXPECT_TRUE(allPixels(harness.render(settings, 3), Bgra{0, 0, 0, 0}));
    EXPECT_EQ(harness.presentedFrames() - before, 3);
    const std::string written = log.finish();
    const auto said = written.find("could not be built");
    EXPECT_NE(said, std::string::npos) << written;
    // First and last occurrence at the same place means one message over three frames. The check
    // above is needed with it, because with no message at all both searches would give npos and be
    // equal too.
    EXPECT_EQ(said, written.rfind("could not be built")) << "said on every frame: " << written;
    return written;
}

std::string renderUnbuildable(RenderHarness& harness, Theme theme, bool autopilot = false)
{
    SettingsSnapshot settings = themed(theme);
    settings.autoPilotEnabled = autopilot;
    return renderUnbuildable(harness, settings);
}

// The same missing shader has two outcomes. For the start theme, set-up throws, as there would be
// nothing to show; for a theme chosen later, the renderer goes on, clears that theme's frames and
// reports once.
TEST(RendererStartThemeTest, AnEngineThatCannotBeBuiltLaterClearsItsThemeAndIsTriedOnce)
{
    const auto folder = shadersWithout({QStringLiteral("neon.glsl")});
    RendererOptions options;
    options.shaderFolder = folder->path().toStdString();
    {
        SCOPED_TRACE("the start theme's engine still ends set-up");
        options.startTheme = Theme::neon;
        try {
            RenderHarness harness(kWidth, kHeight, options);
            ADD_FAILURE() << "set-up succeeded";
        } catch (const ThemeEngineError& error) {
            EXPECT_EQ(error.code(), -95);
        }
    }
    options.startTheme = Theme::contour;
    RenderHarness harness(kWidth, kHeight, options);
    const std::string written = renderUnbuildable(harness, Theme::neon);
    EXPECT_NE(written.find("the engine of theme neon"), std::string::npos) << written;
    // Another theme drawn after the failure shows that the failed build left the renderer and its
    // GL state usable.
    EXPECT_FALSE(allPixels(harness.render(themed(Theme::contour), 2), Bgra{0, 0, 0, 0}));
}

// A theme whose pipeline, built on its first frame, does not compile: said
// once with GL's error, its frames cleared, every other theme of the same
// engine still drawn.
TEST(RendererStartThemeTest, APipelineThatCannotBeBuiltLaterClearsItsThemeAndIsTriedOnce)
{
    // The file is left out of the copy and then written from scratch, so it contains nothing but
    // the two functions given below.
    const auto folder = shadersWithout({QStringLiteral("contour_tide.glsl")});
    QFile broken(folder->filePath(QStringLiteral("contour_tide.glsl")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The compute kernel is valid and only the fragment function is not, so the failure comes from
    // tide's draw pipeline and not from its waterline kernel.
    broken.write(
        "//@compute tide_shore local_size(64)\nvoid main() {}\n//@fragment tide_fragment\nthis is not GLSL;\n");
    broken.close();
    RendererOptions options;
    options.shaderFolder = folder->path().toStdString();
    options.startTheme = Theme::contour;
    RenderHarness harness(kWidth, kHeight, options);
    const std::string written = renderUnbuildable(harness, Theme::tide);
    EXPECT_NE(written.find("the pipeline of theme tide"), std::string::npos) << written;
    EXPECT_NE(written.find("contour_tide.glsl"), std::string::npos) << written;
    EXPECT_FALSE(allPixels(harness.render(themed(Theme::contour), 2), Bgra{0, 0, 0, 0}));
    // Space is drawn here for the first time, so its pipeline is built after tide's has failed:
    // one failed pipeline must not mark the whole engine as failed.
    EXPECT_FALSE(allPixels(harness.render(themed(Theme::space), 2), Bgra{0, 0, 0, 0}));
}

// Liquid glass draws each lens with a pipeline of its own, built on the
// first frame that chooses the lens. The engine learns the frame's lens
// before the renderer asks for the pipeline, so one that does not compile is
// met there, not while the frame is encoded: said once, its frames cleared.
TEST(RendererStartThemeTest, ALensWhosePipelineCannotBeBuiltClearsItsFramesWhenFirstChosen)
{
    // Only the function for the hexagon over aurora is spoilt. The lens the settings start with
    // has a function of its own and still compiles, which the first frames below rely on.
    const auto folder =
        shadersBrokenAfter(QStringLiteral("liquid_glass.glsl"), "//@fragment liquid_glass_hexagon_over_aurora");
    ASSERT_TRUE(folder);
    RendererOptions options;
    options.shaderFolder = folder->path().toStdString();
    options.startTheme = Theme::liquidGlass;
    RenderHarness harness(kWidth, kHeight, options);
    SettingsSnapshot settings = themed(Theme::liquidGlass);
    EXPECT_FALSE(allPixels(harness.render(settings, 2), Bgra{0, 0, 0, 0}));
    // The theme stays the same and only the lens changes, so the pipeline has to be looked up by
    // the frame's settings; going by the theme alone would find the lens already built.
    settings.liquidGlass.lensShape = LiquidGlassLensShape::hexagon;
    const std::string written = renderUnbuildable(harness, settings);
    EXPECT_NE(written.find("the pipeline of theme liquidGlass"), std::string::npos) << written;
    EXPECT_FALSE(allPixels(harness.render(themed(Theme::contour), 2), Bgra{0, 0, 0, 0}));
}

SettingsSnapshot onAutopilot(Theme theme)
{
    SettingsSnapshot settings = themed(theme);
    settings.autoPilotEnabled = true;
    return settings;
}

// With a start theme only the field step its first frame runs is compiled at
// set-up; another is built on its first frame and steps the field as one
// built at set-up does.
TEST(RendererStartThemeTest, AFieldStepBuiltOnItsFirstFrameDrawsAsIfBuiltAtSetUp)
{
    // The order is part of the test. Contour runs the plain step, contour on autopilot the
    // autopilot step, and smoke the plain step again, each going on from the field the one before
    // left, so a late step that stepped differently would also show in the pictures after it.
    const std::vector<SettingsSnapshot> frames{themed(Theme::contour), onAutopilot(Theme::contour),
                                               themed(Theme::smoke)};
    std::vector<std::vector<Bgra>> eager;
    {
        RenderHarness harness(kWidth, kHeight);
        for (FieldStep step : {FieldStep::plain, FieldStep::windows, FieldStep::autopilot})
            EXPECT_TRUE(harness.renderer().sharedFieldBuilder().isBuilt(step)) << "without a start theme: at set-up";
        for (const SettingsSnapshot& settings : frames)
            eager.push_back(harness.render(settings, 3));
    }
    RendererOptions options;
    options.startTheme = Theme::contour;
    RenderHarness harness(kWidth, kHeight, options);
    const SharedFieldBuilder& field = harness.renderer().sharedFieldBuilder();
    // Straight after set-up isBuilt is false for all three steps, the plain one that contour's
    // first frame runs included; it turns true once that frame has been drawn.
    for (FieldStep step : {FieldStep::plain, FieldStep::windows, FieldStep::autopilot})
        EXPECT_FALSE(field.isBuilt(step)) << "built before a frame asked for it";
    std::vector<std::vector<Bgra>> lazy{harness.render(frames[0], 3)};
    EXPECT_TRUE(field.isBuilt(FieldStep::plain));
    EXPECT_FALSE(field.isBuilt(FieldStep::autopilot));
    lazy.push_back(harness.render(frames[1], 3));
    EXPECT_TRUE(field.isBuilt(FieldStep::autopilot));
    lazy.push_back(harness.render(frames[2], 3));
    EXPECT_FALSE(field.isBuilt(FieldStep::windows)) << "window input never reaches the field here";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(allPixels(lazy[i], Bgra{0, 0, 0, 0}));
        EXPECT_TRUE(lazy[i] == eager[i]) << "the step built late steps the field otherwise";
    }
}

// A field step that does not compile: without a start theme set-up fails
// with GL's error, as before; with one, the frames that run it are cleared
// and the failure said once, and the other steps' frames still draw.
TEST(RendererStartThemeTest, AFieldStepThatCannotBeBuiltLaterClearsItsFramesAndIsTriedOnce)
{
    const auto folder = shadersBrokenAfter(QStringLiteral("field.glsl"), "#define FIELD_STEP_AUTOPILOT");
    ASSERT_TRUE(folder);
    RendererOptions options;
    options.shaderFolder = folder->path().toStdString();
    // The start theme is not set yet at this point, so every step is compiled in set-up and the
    // spoilt one ends it. The options are used again below with a start theme.
    EXPECT_ANY_THROW(RenderHarness(kWidth, kHeight, options)) << "set-up without a start theme builds every step";

    options.startTheme = Theme::contour;
    RenderHarness harness(kWidth, kHeight, options);
    EXPECT_FALSE(allPixels(harness.render(themed(Theme::contour), 2), Bgra{0, 0, 0, 0}));
    // Same theme as the frames before, now on autopilot: the failure belongs to the field step and
    // not to the theme, and the message names the step.
    const std::string written = renderUnbuildable(harness, Theme::contour, true);
    EXPECT_NE(written.find("the field step step_field_autopilot"), std::string::npos) << written;
    EXPECT_FALSE(allPixels(harness.render(themed(Theme::smoke), 2), Bgra{0, 0, 0, 0}));
    // Another theme that needs the failed step is cleared as well, while the line above shows the
    // same theme drawing with the plain step.
    EXPECT_TRUE(allPixels(harness.render(onAutopilot(Theme::smoke), 2), Bgra{0, 0, 0, 0}));
}

// A tour on a clock the test steps: an engine none of whose themes drew for
// the idle delay is let go, a theme sharing the contour engine loses only its
// pipeline while another of that engine still draws, frames of a theme
// without an engine let go as well, and a theme drawn again is rebuilt and
// draws what a renderer that kept everything draws.
TEST(RendererIdleEngineTest, WhatNoThemeDrewForTheDelayIsLetGoAndRebuiltAsItWas)
{
    using std::chrono::seconds;
    struct Step {
        seconds at;
        Theme theme;
        int frames;
    };
    // The times are chosen around the delay of 10 s. Neon last draws at 0, so it is 9 s idle at 9
    // and 10 s idle at 10, which is enough. Tide last draws at 5 and goes at 15; contour last
    // draws at 15 and goes at 25. The steps at 26 and 27 bring neon and tide back.
    const std::vector<Step> tour{
        {seconds(0), Theme::neon, 2},     {seconds(5), Theme::tide, 2},     {seconds(9), Theme::contour, 1},
        {seconds(10), Theme::contour, 1}, {seconds(15), Theme::contour, 1}, {seconds(25), Theme::ticker, 1},
        {seconds(26), Theme::neon, 3},    {seconds(27), Theme::tide, 2},
    };
    // Both harnesses read this variable through the reference in the clock function, so it is
    // declared before them and moved by hand; no real time enters the test.
    std::chrono::steady_clock::time_point now{};
    RendererOptions options;
    options.startTheme = Theme::neon;
    options.clock = [&now] { return now; };
    // Longer than the whole tour of 27 s, so the first run lets nothing go and its pictures are
    // the reference.
    options.idleEngineDelay = std::chrono::hours(1);
    std::vector<std::vector<Bgra>> keptAll;
    {
        RenderHarness kept(kWidth, kHeight, options);
        for (const Step& step : tour) {
            now = std::chrono::steady_clock::time_point{step.at};
            keptAll.push_back(kept.render(themed(step.theme), step.frames));
        }
        EXPECT_TRUE(kept.renderer().themeEngines().has(ThemeEngineKind::neon));
    }

    options.idleEngineDelay = seconds(10);
    // The first run left the clock at 27 s. It goes back to zero before the second renderer is
    // made, so that idle times are not measured from a later moment than the tour's start.
    now = {};
    RenderHarness harness(kWidth, kHeight, options);
    const ThemeEngines& engines = harness.renderer().themeEngines();
    std::weak_ptr<gpu::RenderPipelineState> neonPipeline;
    for (std::size_t i = 0; i < tour.size(); ++i) {
        const Step& step = tour[i];
        SCOPED_TRACE(std::string(rawValue(step.theme)) + " at " + std::to_string(step.at.count()) + " s");
        now = std::chrono::steady_clock::time_point{step.at};
        const std::vector<Bgra> pixels = harness.render(themed(step.theme), step.frames);
        EXPECT_TRUE(pixels == keptAll[i]) << "another picture than with every engine kept";
        if (step.theme != Theme::ticker)
            EXPECT_FALSE(allPixels(pixels, Bgra{0, 0, 0, 0}));
        // What the recorded draws hold would keep the neon pipeline alive after its engine has
        // gone, and the check at step 3 would fail.
        harness.counter().reset(); // the counter keeps what the frames bound
        switch (i) {
        // Remembered weakly at the first step, so later steps can tell whether the pipeline object
        // itself is gone and not only the engine that held it.
        case 0: neonPipeline = engines.neon->renderPipeline(); break;
        case 2: EXPECT_FALSE(neonPipeline.expired()) << "a switch back within the delay finds the engine built"; break;
        case 3:
            EXPECT_FALSE(engines.has(ThemeEngineKind::neon));
            EXPECT_TRUE(neonPipeline.expired()) << "its GL objects are let go with it";
            ASSERT_TRUE(engines.contour);
            EXPECT_TRUE(engines.contour->isBuilt(Theme::tide));
            break;
        case 4:
            // At 15 s tide has been idle for 15 - 5 = 10 s, but contour has just drawn with the
            // same engine, so the engine stays and only the one pipeline goes.
            EXPECT_FALSE(engines.contour->isBuilt(Theme::tide)) << "tide's pipeline goes while contour still draws";
            EXPECT_TRUE(engines.contour->isBuilt(Theme::contour));
            break;
        case 5: EXPECT_FALSE(engines.has(ThemeEngineKind::contour)) << "a frame without an engine lets go too"; break;
        case 6: EXPECT_TRUE(engines.has(ThemeEngineKind::neon)); break;
        case 7:
            ASSERT_TRUE(engines.contour);
            EXPECT_TRUE(engines.contour->isBuilt(Theme::tide));
            // The engine was made anew for tide after it had gone at 25 s, so it contains just the
            // pipeline asked for and not those it had before.
            EXPECT_FALSE(engines.contour->isBuilt(Theme::contour));
            break;
        default: break;
        }
    }
}

// A capture of the desktop's next frame, as an image's rows of pixels.
struct Capture {
    // Counts the calls, so that a test can tell a request answered once from one not answered or
    // answered twice.
    int answers = 0;
    std::vector<Bgra> pixels;

    PreviewCaptureRequest request()
    {
        // The callback holds the address of this object, so it must neither move nor go away while
        // the request is waiting.
        return PreviewCaptureRequest{RenderHarness::defaultDisplayID, [this](QImage image) {
                                         ++answers;
                                         // Pixels of 4 bytes leave no padding at the end of
                                         // QImage's rows, so the image can be copied as one run,
                                         // 48 * 32 = 1536 pixels for a full frame.
                                         const auto* bits = reinterpret_cast<const Bgra*>(image.constBits());
                                         pixels.assign(bits, bits + std::size_t(image.width()) * image.height());
                                     }};
    }
};

// The context made anew at a theme switch, before the chosen theme's first
// frame, and at no other moment: not when the theme left is let go 10 s
// later (the person watches the chosen theme then), nor for the preview of
// the theme shown. Every frame, a capture answered after the switch, the
// preview and another theme chosen after are what a renderer that never
// renewed its context draws, on a clock the test steps. Each row: the theme
// left, the theme chosen (its shaders compiled in the new context), and one
// chosen after.
TEST(RendererContextRenewalTest, RenewedOnlyAtASwitchAndEveryFrameIsTheFrameWithoutIt)
{
    using std::chrono::seconds;
    struct Row {
        Theme left, across, after;
    };
    const std::vector<Row> rows{
        {Theme::neon, Theme::tide, Theme::weather},         // tide's waterline pass, then weather's own kernels
        {Theme::weather, Theme::ascii, Theme::liquidGlass}, // images sampled across it
        {Theme::tide, Theme::contour, Theme::math},         // one engine: only tide's pipeline let go
        {Theme::liquidGlass, Theme::glyphs, Theme::neon},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.left)) + ", " + std::string(rawValue(row.across)) + ", "
                     + std::string(rawValue(row.after)));
        // Frames and captures in the order drawn; the renewing run's are
        // checked against these one by one.
        std::vector<std::vector<Bgra>> frames;
        std::vector<std::vector<Bgra>> captures;
        // The script that both renderers go through. With kept set it records frames and captures;
        // otherwise it compares with them in order. The recording run must therefore come first,
        // and both must make the same calls.
        const auto run = [&](RenderHarness& harness, std::chrono::steady_clock::time_point& now, bool kept) {
            std::size_t frame = 0;
            const auto drawn = [&](std::vector<Bgra> pixels, const char* what) {
                if (kept)
                    frames.push_back(std::move(pixels));
                else if (frame < frames.size())
                    EXPECT_TRUE(pixels == frames[frame]) << what << ": another picture than without a renewal";
                ++frame;
            };
            // The renderer that keeps its context must count no renewal at any point, so the
            // expected number applies to the other one only.
            const auto renewals = [&](int expected, const char* when) {
                EXPECT_EQ(harness.contextRenewals(), kept ? 0 : expected) << when;
            };
            now = std::chrono::steady_clock::time_point{seconds(0)};
            drawn(harness.render(themed(row.left), 2), "the theme left");
            renewals(0, "before any switch");
            now = std::chrono::steady_clock::time_point{seconds(1)};
            // The first frame of the chosen theme is where the renewal happens, so it is drawn and
            // checked alone before any further frame of that theme.
            drawn(harness.render(themed(row.across)), "the chosen theme's first frame");
            renewals(1, "at the switch");
            drawn(harness.render(themed(row.across)), "the chosen theme's second frame");
            Capture capture;
            // Asked for after the switch and answered by the next desktop frame, the one at 20 s,
            // so the copy is made in the renewed context.
            harness.renderer().setPendingPreviewCapture(capture.request());
            // The theme left last drew at 0, so 20 s is past the delay of 10 and its engine or
            // pipeline goes with this frame. The number of renewals must still be 1 afterwards.
            now = std::chrono::steady_clock::time_point{seconds(20)};
            drawn(harness.render(themed(row.across)), "the frame that let the theme left go");
            for (int i = 0; i < 3; ++i)
                drawn(harness.render(themed(row.across)), "after the theme left went");
            drawn(harness.renderPreview(themed(row.across), 2), "the preview of the chosen theme");
            renewals(1, "renewed again without a switch");
            drawn(harness.render(themed(row.after), 3), "the theme chosen after");
            renewals(2, "at the next switch");
            EXPECT_EQ(capture.answers, 1);
            if (kept)
                captures.push_back(capture.pixels);
            else
                EXPECT_TRUE(capture.pixels == captures.back()) << "another capture than without a renewal";
        };
        std::chrono::steady_clock::time_point now{};
        RendererOptions options;
        options.startTheme = row.left;
        options.clock = [&now] { return now; };
        options.idleEngineDelay = seconds(10);
        {
            // Both renderers have the same clock and the same idle delay and let engines go at the
            // same moments. The context is the only difference, so a difference in the pictures
            // comes from it.
            RendererOptions keptOptions = options;
            keptOptions.renewContext = [] { return false; }; // the old context stays
            RenderHarness kept(kWidth, kHeight, keptOptions);
            run(kept, now, true);
        }
        // The recording run ended with the clock at 20 s; the second renderer has to start at zero
        // like the first did.
        now = {};
        RenderHarness renewing(kWidth, kHeight, options);
        run(renewing, now, false);
        // Equal pictures could all be blank, so the last frame is shown to have something in it.
        EXPECT_FALSE(allPixels(renewing.pixels(), Bgra{0, 0, 0, 0}));
    }
}

TEST(RendererSetupTest, FailsWithTheRenderingDomainsCodes)
{
    // This test makes its contexts without the harness, so it asks for Mesa's software rendering
    // itself, before the first context is created. The last argument, 0, keeps a value that is
    // already set in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    {
        SCOPED_TRACE("no shader library");
        // A current context is needed to get as far as the shaders; without one, set-up would end
        // with -10, as in the second case, instead of -12.
        auto context = gpu::HeadlessContext::create();
        const QTemporaryDir empty;
        RendererOptions options;
        options.shaderFolder = empty.path().toStdString();
        try {
            Renderer renderer(options);
            ADD_FAILURE() << "set-up succeeded";
        } catch (const RenderingError& error) {
            EXPECT_EQ(error.code(), -12);
            EXPECT_EQ(error.description(), "Unable to load default OpenGL shader library");
        }
    }
    {
        SCOPED_TRACE("no GL 4.5 context current");
        auto context = gpu::HeadlessContext::create();
        // The context still exists but is no longer current on this thread, and that is what
        // counts: set-up stops with -10 before it looks for shaders.
        context->doneCurrent();
        try {
            Renderer renderer;
            ADD_FAILURE() << "set-up succeeded";
        } catch (const RenderingError& error) {
            EXPECT_EQ(error.code(), -10);
            EXPECT_EQ(error.description(), "OpenGL unavailable");
        }
    }
}

} // namespace
} // namespace halcyonite
