// The four themes drawn in one pass straight over the shared field: magnetic,
// net, pulse and smoke. Each engine builds from the shipped shaders and fails
// with its own error when one of its two functions is missing; each theme,
// drawn for real on llvmpipe through the engine's renderer (field passes,
// uniform fill, the theme's draw) with a cursor moving across, gives a
// picture that is there, varied, alive over time and that answers every
// setting its record sends - and, drawn straight into a float target where a
// NaN cannot hide, finite for any value a scene file may hold.

#include <QFile>
#include <QTemporaryDir>
#include <QVector2D>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameContext.h"
#include "engine/Renderer.h"
#include "platform/gpu/Gpu.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "settings/ThemeControlValues.h"
#include "support/RenderHarness.h"
#include "support/ThemeDrawer.h"
#include "support/ThemeTestSupport.h"
#include "themes/MagneticTheme.h"
#include "themes/NetTheme.h"
#include "themes/PulseTheme.h"
#include "themes/SmokeTheme.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using PipelineMaker = std::function<std::shared_ptr<gpu::RenderPipelineState>(
    std::shared_ptr<gpu::Device>, std::shared_ptr<gpu::Library>, gpu::PixelFormat, const SettingsSnapshot&)>;

// The pipeline the engine draws these settings with.
template <typename Engine>
PipelineMaker maker()
{
    return [](std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library, gpu::PixelFormat format,
              const SettingsSnapshot& settings) {
        Engine engine(std::move(device), std::move(library), format);
        engine.updateResources(settings);
        return engine.renderPipeline();
    };
}

// One member of the family: its theme, functions, error, textures and engine.
struct Member {
    const char* name;
    Theme theme;
    const char* vertex;
    const char* fragment;
    int code;
    const char* description;
    std::size_t textureCount; // field, force, window (and cursor)
    PipelineMaker make;
    const char* otherFragment = nullptr; // a setting's own function, besides `fragment`
};

const std::vector<Member>& members()
{
    static const std::vector<Member> table = {
        {"magnetic", Theme::magnetic, "magnetic_vertex", "magnetic_fragment", -31, "Missing magnetic render shaders", 4,
         maker<MagneticTheme>(), "magnetic_real_world_fragment"},
        {"net", Theme::net, "net_vertex", "net_fragment", -91, "Missing net render shaders", 4, maker<NetTheme>()},
        {"pulse", Theme::pulse, "pulse_vertex", "pulse_fragment", -71, "Missing pulse render shaders", 4,
         maker<PulseTheme>()},
        {"smoke", Theme::smoke, "smoke_vertex", "smoke_fragment", -21, "Missing smoke render shaders", 3,
         maker<SmokeTheme>()},
    };
    return table;
}

const Member& member(Theme theme)
{
    for (const Member& m : members())
        if (m.theme == theme)
            return m;
    throw std::logic_error("not a field theme");
}

using testing::differingShare;
using testing::Picture;
using testing::statsOf;

// What a drawing run does: its frames and cursor, and where it draws: through
// the renderer onto the display's drawable, or straight into a float target.
struct DrawRun {
    testing::CursorSweep sweep{8, 3.0f, {0.3, 0.45}, {0.62, 0.55}};
    bool floatTarget = false;
};

// Draws the field themes on one display of a render harness: the engine's
// renderer with every engine built from the shipped shaders. Each run starts
// the display's field over, so a picture depends only on its settings and
// frames.
class ThemeCamera {
public:
    ThemeCamera(std::uint32_t width, std::uint32_t height)
        : harness(width, height), windowBuffer(harness.device().makeBuffer(32))
    {}

    Picture draw(const SettingsSnapshot& settings, const DrawRun& run = {})
    {
        if (run.floatTarget)
            return drawIntoFloats(settings, run);
        harness.renderer().sharedFieldBuilder().resetAllResources();
        const auto pixels = testing::renderFrames(harness, framesOf(settings, run), windowBuffer);
        return testing::pictureOf(pixels, int(harness.width()), int(harness.height()));
    }

    testing::RenderHarness harness;
    std::shared_ptr<gpu::Buffer> windowBuffer; // the frame loop's: no windows

private:
    std::vector<FrameContext> framesOf(const SettingsSnapshot& settings, const DrawRun& run) const
    {
        return testing::sweepFrames(harness.frame(settings), run.sweep, harness.width(), harness.height());
    }

    // The same frames as the renderer draws them (its fill, the field passes,
    // the theme's textures and bytes), into an rgba32Float target through the
    // theme's engine built for that format.
    Picture drawIntoFloats(const SettingsSnapshot& settings, const DrawRun& run)
    {
        const Member& m = member(settings.theme);
        Renderer& renderer = harness.renderer();
        auto pipeline = m.make(renderer.device(), renderer.library(), gpu::PixelFormat::rgba32Float, settings);
        const DisplayContext display = harness.surface().context;
        auto made = renderer.sharedFieldBuilder().makeResources(display.gridSize);
        if (!made) {
            ADD_FAILURE() << "no field resources";
            return {};
        }
        SharedFieldResources resources = std::move(*made);
        auto target = harness.device().makeTexture(
            gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba32Float, harness.width(), harness.height(),
                                              gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead));
        testing::ThemeDrawer drawer(renderer.commandQueue(), renderer.sharedFieldBuilder(), windowBuffer);
        return drawer.draw(
            resources, target, framesOf(settings, run),
            [&](const FrameContext& frame) { return renderer.fillUniforms(frame, display); },
            [&](gpu::RenderCommandEncoder& encoder) {
                encoder.setRenderPipelineState(pipeline);
                const std::array<std::shared_ptr<gpu::Texture>, 4> textures = {
                    resources.currentField(), resources.forceTexture, resources.windowInfluenceTexture,
                    resources.cursorInfluenceTexture};
                for (std::size_t t = 0; t < m.textureCount; ++t)
                    encoder.setFragmentTexture(textures[t], std::uint32_t(t));
            });
    }
};

// Writes the picture (premultiplied, so as seen over black) when
// HALCYONITE_FIELD_THEME_IMAGES names a folder: a way to look at what the
// tests draw.
void keep(const Picture& image, const std::string& name)
{
    testing::keepPicture(image, "HALCYONITE_FIELD_THEME_IMAGES", name);
}

// The theme as it first shows: its record's defaults and its own starting
// controls (intensity, brightness, tint). The autopilot that smoke and pulse
// start with stays off unless a case turns it on, so the cursor leads.
SettingsSnapshot defaults(Theme theme)
{
    SettingsSnapshot settings = testing::startingSettings(theme);
    settings.autoPilotEnabled = false;
    return settings;
}

// One camera of 96 x 64 pixels for the whole suite (building the renderer
// compiles every engine's shaders once).
class FieldThemesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { camera = new ThemeCamera(96, 64); }
    static void TearDownTestSuite()
    {
        delete camera;
        camera = nullptr;
    }

    static Picture draw(const SettingsSnapshot& settings, const DrawRun& run = {})
    {
        return camera->draw(settings, run);
    }
    static std::shared_ptr<gpu::Device> device() { return camera->harness.renderer().device(); }
    static std::shared_ptr<gpu::Library> shaders() { return camera->harness.renderer().library(); }

    static ThemeCamera* camera;
};

ThemeCamera* FieldThemesTest::camera = nullptr;

TEST_F(FieldThemesTest, EveryEngineBuildsItsPipelineFromTheShippedShaders)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        auto pipeline = m.make(device(), shaders(), gpu::PixelFormat::bgra8Unorm, defaults(m.theme));
        ASSERT_TRUE(pipeline);
        EXPECT_EQ(pipeline->fragmentFunctionName(), m.fragment);
        EXPECT_EQ(pipeline->colorAttachment().pixelFormat, gpu::PixelFormat::bgra8Unorm);
        EXPECT_TRUE(pipeline->colorAttachment().blendingEnabled);
    }
}

using testing::shippedShadersWithout;

TEST_F(FieldThemesTest, AMissingFunctionFailsWithTheEnginesOwnCodeAndText)
{
    for (const Member& m : members()) {
        for (const char* missing : {m.vertex, m.fragment, m.otherFragment}) {
            if (!missing)
                continue;
            SCOPED_TRACE(missing);
            auto library = device()->makeLibrary(shippedShadersWithout(missing));
            try {
                m.make(device(), library, gpu::PixelFormat::bgra8Unorm, defaults(m.theme));
                ADD_FAILURE() << "no error thrown";
            } catch (const ThemeEngineError& error) {
                EXPECT_EQ(error.code(), m.code);
                EXPECT_EQ(error.description(), QString::fromUtf8(m.description));
                EXPECT_STREQ(ThemeEngineError::domain, "Halcyonite");
            }
            // The other members are untouched by this one's missing function.
            for (const Member& other : members()) {
                if (other.theme != m.theme) {
                    EXPECT_NO_THROW(other.make(device(), library, gpu::PixelFormat::bgra8Unorm, defaults(other.theme))) << other.name;
                }
            }
        }
    }
}

TEST_F(FieldThemesTest, TheRendererDrawsEachThemeOnceWithItsTexturesAndBytes)
{
    ThemeCamera& c = *camera;
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        c.harness.counter().reset();
        DrawRun one;
        one.sweep.frames = 1;
        draw(defaults(m.theme), one);
        ASSERT_EQ(c.harness.counter().draws.size(), 1u);
        const gpu::DrawEvent& drawn = c.harness.counter().draws.front();
        EXPECT_EQ(drawn.pipeline->fragmentFunctionName(), m.fragment);
        EXPECT_EQ(drawn.vertexCount, 3u);
        EXPECT_TRUE(drawn.vertex.buffers.empty());
        const SharedFieldResources* fields =
            c.harness.renderer().sharedFieldBuilder().resources(testing::RenderHarness::defaultDisplayID);
        ASSERT_NE(fields, nullptr);
        const std::vector<std::shared_ptr<gpu::Texture>> expected = {fields->currentField(), fields->forceTexture,
                                                                     fields->windowInfluenceTexture,
                                                                     fields->cursorInfluenceTexture};
        ASSERT_EQ(drawn.fragment.textures.size(), m.textureCount);
        for (std::uint32_t i = 0; i < m.textureCount; ++i)
            EXPECT_EQ(drawn.fragment.textures.at(i), expected[i]) << "texture " << i;
        EXPECT_EQ(drawn.fragment.bytes.at(0).size(), sizeof(SimulationUniforms));
        EXPECT_EQ(drawn.fragment.bytes.at(1).size(), 8u);
        EXPECT_EQ(drawn.fragment.bytes.at(2).size(), 16u);
    }
}

// Each magnetic mode is drawn by a function of its own, so neither pays for
// the other's work on a rasteriser that runs both sides of every branch; a
// change of mode between frames changes the function drawn.
TEST_F(FieldThemesTest, EachMagneticModeIsDrawnByItsOwnFunction)
{
    ThemeCamera& c = *camera;
    const struct {
        MagneticMode mode;
        const char* fragment;
    } modes[] = {{MagneticMode::realWorld, "magnetic_real_world_fragment"},
                 {MagneticMode::classic, "magnetic_fragment"},
                 {MagneticMode::realWorld, "magnetic_real_world_fragment"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.fragment);
        SettingsSnapshot settings = defaults(Theme::magnetic);
        settings.magnetic.mode = mode.mode;
        c.harness.counter().reset();
        DrawRun one;
        one.sweep.frames = 1;
        draw(settings, one);
        ASSERT_EQ(c.harness.counter().draws.size(), 1u);
        EXPECT_EQ(c.harness.counter().draws.front().pipeline->fragmentFunctionName(), mode.fragment);
    }
}

TEST_F(FieldThemesTest, DefaultSettingsDrawAPictureThatIsThereVariedAndFinite)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        const Picture image = draw(defaults(m.theme));
        keep(image, std::string(m.name) + "_default");
        const testing::PictureStats stats = statsOf(image);
        EXPECT_GT(stats.visibleShare, 0.05) << "almost nothing drawn";
        EXPECT_GT(stats.alphaSpread, 0.03) << "a uniform wash";
        EXPECT_GT(stats.luminanceSpread, 0.02) << "a uniform wash";

        // The same frames into a float target: no pixel is NaN or infinite.
        EXPECT_TRUE(statsOf(draw(defaults(m.theme), DrawRun{.floatTarget = true})).finite);
    }
}

TEST_F(FieldThemesTest, ThePictureMovesWithTime)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        DrawRun early;
        DrawRun later;
        later.sweep.startTime = early.sweep.startTime + 1.5f;
        const Picture a = draw(defaults(m.theme), early);
        const Picture b = draw(defaults(m.theme), later);
        EXPECT_GT(differingShare(a, b), 0.05);
        // Same settings, same frames: the same picture (the comparisons below
        // rely on it).
        EXPECT_EQ(differingShare(a, draw(defaults(m.theme), early)), 0.0);
    }
}

TEST_F(FieldThemesTest, ThePictureFollowsTheCursor)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        DrawRun left;
        left.sweep.from = {0.15, 0.4};
        left.sweep.to = {0.25, 0.45};
        DrawRun right;
        right.sweep.from = {0.75, 0.55};
        right.sweep.to = {0.85, 0.6};
        EXPECT_GT(differingShare(draw(defaults(m.theme), left), draw(defaults(m.theme), right)), 0.02);
    }
}

// One setting changed from where `base` leaves the defaults, and the share of
// pixels that must then differ.
struct SettingCase {
    Theme theme;
    const char* what;
    std::function<void(SettingsSnapshot&)> change;
    double minimumShare = 0.01;
    std::function<void(SettingsSnapshot&)> base = nullptr;
};

const std::vector<SettingCase>& settingCases()
{
    using T = Theme;
    const auto autopilot = [](SettingsSnapshot& s) { s.autoPilotEnabled = true; };
    static const std::vector<SettingCase> cases = {
        // The common controls, in every member.
        {T::magnetic, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.8f; }},
        {T::magnetic, "colour brightness", [](auto& s) { s.lineBrightness = 0.6f; }},
        {T::magnetic, "tint",
         [](auto& s) {
             s.tint = {1.0f, 0.3f, 0.2f};
         }},
        {T::magnetic, "autopilot", autopilot},
        {T::net, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.8f; }},
        {T::net, "colour brightness", [](auto& s) { s.lineBrightness = 0.6f; }},
        {T::net, "tint",
         [](auto& s) {
             s.tint = {1.0f, 0.3f, 0.2f};
         }},
        {T::net, "autopilot", autopilot},
        {T::pulse, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.8f; }},
        {T::pulse, "colour brightness", [](auto& s) { s.lineBrightness = 0.6f; }},
        {T::pulse, "tint",
         [](auto& s) {
             s.tint = {1.0f, 0.3f, 0.2f};
         }},
        {T::smoke, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.8f; }},
        {T::smoke, "colour brightness", [](auto& s) { s.lineBrightness = 0.6f; }},
        {T::smoke, "tint",
         [](auto& s) {
             s.tint = {1.0f, 0.3f, 0.2f};
         }},
        {T::smoke, "autopilot", autopilot},

        {T::magnetic, "real-world mode", [](auto& s) { s.magnetic.mode = MagneticMode::realWorld; }},
        {T::magnetic, "filing density", [](auto& s) { s.magnetic.filingDensity = 1.2f; }},
        {T::magnetic, "filing length", [](auto& s) { s.magnetic.filingLength = 6.0f; }},
        {T::magnetic, "filing thickness", [](auto& s) { s.magnetic.filingThickness = 6.0f; }},
        {T::magnetic, "cursor magnetism", [](auto& s) { s.magnetic.cursorMagnetism = 3.0f; }},
        {T::magnetic, "filament sharpness", [](auto& s) { s.magnetic.filamentSharpness = 0.2f; }},
        {T::magnetic, "cursor light", [](auto& s) { s.magnetic.lightIntensity = 1.5f; }},
        {T::magnetic, "light radius", [](auto& s) { s.magnetic.lightRadius = 0.5f; }},
        {T::magnetic, "hover glow off", [](auto& s) { s.magnetic.hoverGlowEnabled = false; }},
        {T::magnetic, "filament colour",
         [](auto& s) {
             s.magnetic.filamentColor = {0.9f, 0.4f, 0.1f, 1.0f};
         }},
        {T::magnetic, "filament opacity", [](auto& s) { s.magnetic.filamentColor.alpha = 0.4f; }},
        {T::magnetic, "real-world cursor light", [](auto& s) { s.magnetic.lightIntensity = 1.5f; }, 0.01,
         [](auto& s) { s.magnetic.mode = MagneticMode::realWorld; }},
        {T::magnetic, "real-world magnetism", [](auto& s) { s.magnetic.cursorMagnetism = 3.0f; }, 0.01,
         [](auto& s) { s.magnetic.mode = MagneticMode::realWorld; }},

        {T::net, "density", [](auto& s) { s.net.density = 2.5f; }},
        {T::net, "line thickness", [](auto& s) { s.net.lineThickness = 1.5f; }},
        {T::net, "hole size", [](auto& s) { s.net.holeSize = 0.8f; }},
        {T::net, "hole variation", [](auto& s) { s.net.holeVariation = 0.8f; }},
        {T::net, "hexagon holes", [](auto& s) { s.net.shape = NetHoleShape::hexagon; }},
        {T::net, "triangle holes", [](auto& s) { s.net.shape = NetHoleShape::triangle; }},
        {T::net, "spider web", [](auto& s) { s.net.shape = NetHoleShape::spider; }},
        {T::net, "neighbour effect", [](auto& s) { s.net.neighborEffect = 0.1f; }},
        {T::net, "cursor influence", [](auto& s) { s.net.cursorInfluence = 3.0f; }},
        // Only the ringing after a moving cursor settles with the damping.
        {T::net, "damping", [](auto& s) { s.net.damping = 0.3f; }, 0.002},
        {T::net, "auto wave intensity", [](auto& s) { s.net.autoWaveIntensity = 1.5f; }},
        {T::net, "auto wave speed", [](auto& s) { s.net.autoWaveSpeed = 3.0f; }},
        {T::net, "colour",
         [](auto& s) {
             s.net.color = {0.1f, 0.6f, 0.9f};
         }},

        {T::pulse, "ring density", [](auto& s) { s.pulse.density = 1.8f; }},
        {T::pulse, "ring thickness", [](auto& s) { s.pulse.thickness = 0.8f; }},
        {T::pulse, "propagation speed", [](auto& s) { s.pulse.propagationSpeed = 1.6f; }},
        {T::pulse, "damping", [](auto& s) { s.pulse.damping = 1.3f; }},
        {T::pulse, "glow", [](auto& s) { s.pulse.glow = 1.6f; }},
        {T::pulse, "turbulence", [](auto& s) { s.pulse.turbulence = 0.0f; }},
        {T::pulse, "body fill", [](auto& s) { s.pulse.fill = 1.0f; }},
        {T::pulse, "cursor response", [](auto& s) { s.pulse.cursorResponse = 3.0f; }},
        {T::pulse, "autopilot points", autopilot},
        {T::pulse, "autopilot off the centre", [](auto& s) { s.pulse.centerInAutopilot = false; }, 0.01, autopilot},

        {T::smoke, "density", [](auto& s) { s.smoke.density = 2.4f; }},
        {T::smoke, "coverage", [](auto& s) { s.smoke.coverage = 0.2f; }},
        {T::smoke, "cloud dominance", [](auto& s) { s.smoke.cloudDominance = 0.1f; }},
        {T::smoke, "softness", [](auto& s) { s.smoke.softness = 0.2f; }},
        {T::smoke, "turbulence", [](auto& s) { s.smoke.turbulence = 0.1f; }},
        {T::smoke, "glow", [](auto& s) { s.smoke.glow = 0.0f; }},
        {T::smoke, "particle coverage", [](auto& s) { s.smoke.particleCoverage = 0.0f; }},
        {T::smoke, "particle visibility", [](auto& s) { s.smoke.particleVisibility = 0.0f; }},
    };
    return cases;
}

TEST_F(FieldThemesTest, EverySettingTheRecordSendsChangesThePicture)
{
    for (const SettingCase& c : settingCases()) {
        SCOPED_TRACE(std::string(member(c.theme).name) + ": " + c.what);
        SettingsSnapshot before = defaults(c.theme);
        if (c.base)
            c.base(before);
        SettingsSnapshot after = before;
        c.change(after);
        const Picture changed = draw(after);
        keep(changed, std::string(member(c.theme).name) + "_" + c.what);
        EXPECT_GT(differingShare(draw(before), changed), c.minimumShare);
        EXPECT_TRUE(statsOf(draw(after, DrawRun{.floatTarget = true})).finite);
    }
}

// Settings far outside the sliders (a scene file can hold any float) draw a
// finite picture in bounded time.
TEST_F(FieldThemesTest, ExtremeSettingsStayFinite)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        for (const float value : {0.0f, -5.0f, 1.0e9f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
            SettingsSnapshot s = defaults(m.theme);
            s.masterIntensity = value;
            s.lineBrightness = value;
            s.tint = {value, value, value};
            s.autoPilotSpeed = value;
            s.magnetic = {MagneticMode::realWorld,     value, value, value, value, value, value, value, true,
                          {value, value, value, value}};
            s.net.density = s.net.lineThickness = s.net.holeSize = s.net.holeVariation = value;
            s.net.neighborEffect = s.net.cursorInfluence = s.net.damping = value;
            s.net.autoWaveIntensity = s.net.autoWaveSpeed = value;
            s.net.color = {value, value, value};
            s.pulse.density = s.pulse.thickness = s.pulse.propagationSpeed = s.pulse.damping = value;
            s.pulse.glow = s.pulse.turbulence = s.pulse.fill = s.pulse.cursorResponse = value;
            s.smoke.density = s.smoke.coverage = s.smoke.cloudDominance = s.smoke.softness = value;
            s.smoke.turbulence = s.smoke.glow = s.smoke.particleCoverage = s.smoke.particleVisibility = value;
            for (bool autopilotOn : {false, true}) {
                s.autoPilotEnabled = autopilotOn;
                DrawRun run;
                run.sweep.frames = 2;
                run.floatTarget = true;
                EXPECT_TRUE(statsOf(draw(s, run)).finite) << "value " << value << ", autopilot " << autopilotOn;
            }
        }
    }
}

// The renderer passes an engine's error on unchanged: a shader folder that
// lacks one of these functions makes its construction fail with that
// engine's code and text.
TEST(FieldThemeRendererTest, ARendererWithoutAThemesFunctionFailsWithThatEnginesError)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.fragment);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const gpu::ShaderSource& file : shippedShadersWithout(m.fragment)) {
            QFile out(folder.filePath(QString::fromStdString(file.name).section(QLatin1Char('/'), -1)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.text.data(), qint64(file.text.size()));
        }
        RendererOptions options;
        options.shaderFolder = folder.path().toStdString();
        try {
            testing::RenderHarness harness(8, 8, options);
            ADD_FAILURE() << "the renderer was built";
        } catch (const ThemeEngineError& error) {
            EXPECT_EQ(error.code(), m.code);
            EXPECT_EQ(error.description(), QString::fromUtf8(m.description));
        }
    }
}

} // namespace
} // namespace halcyonite
