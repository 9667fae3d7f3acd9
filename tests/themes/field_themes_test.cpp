// The four themes drawn in one pass straight over the shared field: magnetic,
// net, pulse and smoke. Each engine builds from the shipped shaders and fails
// with its own error when one of its two functions is missing; each theme,
// drawn for real on llvmpipe through the field passes with a cursor moving
// across, gives a picture that is there, varied, finite, alive over time, and
// that answers every setting its record sends.

#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/DisplayContext.h"
#include "engine/FrameContext.h"
#include "engine/SharedFieldBuilder.h"
#include "engine/SimulationUniforms.h"
#include "engine/UniformFill.h"
#include "platform/gpu/GpuTestSupport.h"
#include "settings/SettingsSnapshot.h"
#include "themes/MagneticTheme.h"
#include "themes/NetTheme.h"
#include "themes/PulseTheme.h"
#include "themes/SmokeTheme.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using PipelineMaker = std::function<std::shared_ptr<gpu::RenderPipelineState>(
    std::shared_ptr<gpu::Device>, std::shared_ptr<gpu::Library>, gpu::PixelFormat)>;

template <typename Engine>
PipelineMaker maker()
{
    return [](std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library, gpu::PixelFormat format) {
        return Engine(std::move(device), std::move(library), format).renderPipeline();
    };
}

// One member of the family: its theme, functions, error, textures and engine.
struct Member {
    const char* name;
    FluidTheme theme;
    const char* vertex;
    const char* fragment;
    int code;
    const char* description;
    std::size_t textureCount; // field, force, window (and cursor)
    PipelineMaker make;
};

const std::vector<Member>& members()
{
    static const std::vector<Member> table = {
        {"magnetic", FluidTheme::magnetic, "magnetic_vertex", "magnetic_fragment", -31,
         "Missing magnetic render shaders", 4, maker<MagneticTheme>()},
        {"net", FluidTheme::net, "net_vertex", "net_fragment", -91, "Missing net render shaders", 4, maker<NetTheme>()},
        {"pulse", FluidTheme::pulse, "pulse_vertex", "pulse_fragment", -71, "Missing pulse render shaders", 4,
         maker<PulseTheme>()},
        {"smoke", FluidTheme::smoke, "smoke_vertex", "smoke_fragment", -21, "Missing smoke render shaders", 3,
         maker<SmokeTheme>()},
    };
    return table;
}

const Member& member(FluidTheme theme)
{
    for (const Member& m : members())
        if (m.theme == theme)
            return m;
    throw std::logic_error("not a field theme");
}

// A picture read back as floats, rows from the top. The drawable holds the
// theme blended over transparent black: colour premultiplied by alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::array<float, 4>> rgba;

    const std::array<float, 4>& at(int x, int y) const { return rgba[std::size_t(y) * width + x]; }
};

// Share of pixels whose colour or alpha differ by more than two steps of
// eight bits.
double differingShare(const Image& a, const Image& b)
{
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            if (std::fabs(a.rgba[i][c] - b.rgba[i][c]) > 2.0f / 255.0f) {
                ++differing;
                break;
            }
        }
    }
    return double(differing) / double(a.rgba.size());
}

struct ImageStats {
    double meanAlpha = 0.0;
    double alphaSpread = 0.0;    // standard deviation
    double visibleShare = 0.0;   // alpha above 2 %
    double luminanceSpread = 0.0;
    bool finite = true;
};

ImageStats statsOf(const Image& image)
{
    ImageStats stats;
    double sumA = 0, sumA2 = 0, sumL = 0, sumL2 = 0;
    std::size_t visible = 0;
    for (const auto& px : image.rgba) {
        for (float v : px)
            stats.finite = stats.finite && std::isfinite(v);
        const double a = px[3];
        const double l = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
        sumA += a;
        sumA2 += a * a;
        sumL += l;
        sumL2 += l * l;
        visible += a > 0.02 ? 1 : 0;
    }
    const double n = double(std::max<std::size_t>(image.rgba.size(), 1));
    stats.meanAlpha = sumA / n;
    stats.alphaSpread = std::sqrt(std::max(sumA2 / n - stats.meanAlpha * stats.meanAlpha, 0.0));
    const double meanL = sumL / n;
    stats.luminanceSpread = std::sqrt(std::max(sumL2 / n - meanL * meanL, 0.0));
    stats.visibleShare = double(visible) / n;
    return stats;
}

// What a drawing run does: the settings, how many frames, when it starts and
// where the cursor goes (display shares, top left origin).
struct DrawRun {
    int frames = 8;
    float startTime = 3.0f;
    QPointF cursorFrom{0.3, 0.45};
    QPointF cursorTo{0.62, 0.55};
    gpu::PixelFormat format = gpu::PixelFormat::bgra8Unorm;
};

// Draws like the renderer does for these four themes: per frame the uniform
// fill, the field passes on the display's own resources, then the theme's
// pipeline with the block, the drawable size and the tint at fragment bytes
// 0, 1, 2 and the field, force, window (and cursor) textures at 0 ... 3,
// over a drawable cleared transparent.
class FieldThemesTest : public gpu::testing::GpuTest {
protected:
    std::uint32_t kWidth = 96;
    std::uint32_t kHeight = 64;

    void SetUp() override
    {
        GpuTest::SetUp();
        shaders = device->makeDefaultLibrary();
        fieldBuilder = std::make_unique<SharedFieldBuilder>(device, shaders);
    }

    void TearDown() override
    {
        fieldBuilder.reset();
        shaders.reset();
        GpuTest::TearDown();
    }

    DisplayContext display() const
    {
        DisplayContext made;
        made.id = 1;
        made.frameGlobal = QRectF(0, 0, kWidth, kHeight);
        made.visibleFrameGlobal = made.frameGlobal;
        made.gridSize = {kWidth / 2, kHeight / 2};
        return made;
    }

    Image draw(const SettingsSnapshot& settings, const DrawRun& run = {})
    {
        const Member& m = member(settings.theme);
        auto pipeline = m.make(device, shaders, run.format);
        const DisplayContext shown = display();
        auto made = fieldBuilder->makeResources(shown.gridSize);
        EXPECT_TRUE(made.has_value());
        if (!made)
            return {};
        SharedFieldResources resources = std::move(*made);
        auto target = texture(run.format, kWidth, kHeight,
                              gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead);
        UniformFill fill;
        const auto shared = std::make_shared<const SettingsSnapshot>(settings);
        const float dt = 1.0f / 60.0f;
        const QPointF travel = run.cursorTo - run.cursorFrom;
        const QVector2D velocity(float(travel.x() * kWidth / (std::max(run.frames - 1, 1) * dt)),
                                 float(travel.y() * kHeight / (std::max(run.frames - 1, 1) * dt)));
        for (int i = 0; i < run.frames; ++i) {
            const double share = run.frames > 1 ? double(i) / (run.frames - 1) : 0.0;
            const QPointF at = run.cursorFrom + travel * share;
            FrameContext frame;
            frame.dt = dt;
            frame.time = run.startTime + float(i) * dt;
            frame.cursor.filteredPosition = QVector2D(float(at.x() * kWidth), float(at.y() * kHeight));
            frame.cursor.globalPosition = frame.cursor.filteredPosition;
            frame.cursor.velocity = velocity;
            frame.settings = shared;
            SimulationUniforms block = fill.fill(frame, shown);

            auto commandBuffer = queue->makeCommandBuffer();
            auto compute = commandBuffer->makeComputeCommandEncoder();
            fieldBuilder->encodeFieldPasses(*compute, resources, block, nullptr, 0);
            compute->endEncoding();
            block.gridSize = {resources.gridSize.columns, resources.gridSize.rows};

            gpu::RenderPassDescriptor pass;
            pass.colorAttachment.texture = target;
            pass.colorAttachment.loadAction = gpu::LoadAction::clear;
            pass.colorAttachment.clearColor = {0, 0, 0, 0};
            auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
            encoder->setRenderPipelineState(pipeline);
            const std::array<std::shared_ptr<gpu::Texture>, 4> textures = {
                resources.currentField(), resources.forceTexture, resources.windowInfluenceTexture,
                resources.cursorInfluenceTexture};
            for (std::size_t t = 0; t < m.textureCount; ++t)
                encoder->setFragmentTexture(textures[t], std::uint32_t(t));
            encoder->setFragmentBytes(&block, sizeof block, 0);
            const std::array<float, 2> size = {float(kWidth), float(kHeight)};
            encoder->setFragmentBytes(size.data(), sizeof size, 1);
            const std::array<float, 4> tint = {settings.tint.red, settings.tint.green, settings.tint.blue, 0.0f};
            encoder->setFragmentBytes(tint.data(), sizeof tint, 2);
            encoder->drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
            encoder->endEncoding();
            commandBuffer->commit();
            commandBuffer->waitUntilCompleted();
        }
        return readBack(*target);
    }

    static Image readBack(const gpu::Texture& target)
    {
        Image image;
        image.width = int(target.width());
        image.height = int(target.height());
        image.rgba.resize(std::size_t(image.width) * image.height);
        if (target.pixelFormat() == gpu::PixelFormat::rgba32Float) {
            target.getBytes(image.rgba.data(), std::size_t(image.width) * 16,
                            gpu::Region::make2D(0, 0, target.width(), target.height()), 0);
            return image;
        }
        const auto pixels = gpu::testing::readBgra(target);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            image.rgba[i] = {pixels[i].r / 255.0f, pixels[i].g / 255.0f, pixels[i].b / 255.0f, pixels[i].a / 255.0f};
        return image;
    }

    // Writes the picture (premultiplied, so as seen over black) when
    // HALCYONITE_FIELD_THEME_IMAGES names a folder: a way to look at what the
    // tests draw.
    static void keep(const Image& image, const std::string& name)
    {
        const char* folder = std::getenv("HALCYONITE_FIELD_THEME_IMAGES");
        if (!folder || image.rgba.empty())
            return;
        QImage out(image.width, image.height, QImage::Format_RGB32);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto& px = image.at(x, y);
                auto channel = [&](int c) { return std::clamp(int(std::lround(px[c] * 255.0f)), 0, 255); };
                out.setPixel(x, y, qRgb(channel(0), channel(1), channel(2)));
            }
        out.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
    }

    std::shared_ptr<gpu::Library> shaders;
    std::unique_ptr<SharedFieldBuilder> fieldBuilder;
};

SettingsSnapshot defaults(FluidTheme theme)
{
    SettingsSnapshot settings;
    settings.theme = theme;
    return settings;
}

TEST_F(FieldThemesTest, EveryEngineBuildsItsPipelineFromTheShippedShaders)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        auto pipeline = m.make(device, shaders, gpu::PixelFormat::bgra8Unorm);
        ASSERT_TRUE(pipeline);
        EXPECT_EQ(pipeline->fragmentFunctionName(), m.fragment);
        EXPECT_EQ(pipeline->colorAttachment().pixelFormat, gpu::PixelFormat::bgra8Unorm);
        EXPECT_TRUE(pipeline->colorAttachment().blendingEnabled);
    }
}

// The shipped shader files with one function's marker renamed, so the
// library lacks exactly that function and keeps everything else.
std::vector<gpu::ShaderSource> shippedShadersWithout(const std::string& function)
{
    auto files = gpu::Library::readFolder(":/shaders");
    const QRegularExpression marker(QStringLiteral("^(//@(vertex|fragment)\\s+)%1\\s*$")
                                        .arg(QString::fromStdString(function)),
                                    QRegularExpression::MultilineOption);
    int renamed = 0;
    for (auto& file : files) {
        QString text = QString::fromStdString(file.text);
        if (text.contains(marker)) {
            text.replace(marker, QStringLiteral("\\1%1_withdrawn").arg(QString::fromStdString(function)));
            file.text = text.toStdString();
            ++renamed;
        }
    }
    EXPECT_EQ(renamed, 1) << function;
    return files;
}

TEST_F(FieldThemesTest, AMissingFunctionFailsWithTheEnginesOwnCodeAndText)
{
    for (const Member& m : members()) {
        for (const char* missing : {m.vertex, m.fragment}) {
            SCOPED_TRACE(missing);
            auto library = device->makeLibrary(shippedShadersWithout(missing));
            try {
                m.make(device, library, gpu::PixelFormat::bgra8Unorm);
                ADD_FAILURE() << "no error thrown";
            } catch (const ThemeEngineError& error) {
                EXPECT_EQ(error.code(), m.code);
                EXPECT_EQ(error.description(), QString::fromUtf8(m.description));
                EXPECT_STREQ(ThemeEngineError::domain, "Halcyonite");
            }
            // The other members are untouched by this one's missing function.
            for (const Member& other : members()) {
                if (other.theme != m.theme)
                    EXPECT_NO_THROW(other.make(device, library, gpu::PixelFormat::bgra8Unorm)) << other.name;
            }
        }
    }
}

TEST_F(FieldThemesTest, DefaultSettingsDrawAPictureThatIsThereVariedAndFinite)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        const Image image = draw(defaults(m.theme));
        keep(image, std::string(m.name) + "_default");
        const ImageStats stats = statsOf(image);
        EXPECT_GT(stats.visibleShare, 0.05) << "almost nothing drawn";
        EXPECT_GT(stats.alphaSpread, 0.03) << "a uniform wash";
        EXPECT_GT(stats.luminanceSpread, 0.02) << "a uniform wash";

        // The same frames into a float target: no pixel is NaN or infinite.
        DrawRun floats;
        floats.format = gpu::PixelFormat::rgba32Float;
        const ImageStats exact = statsOf(draw(defaults(m.theme), floats));
        EXPECT_TRUE(exact.finite);
    }
}

TEST_F(FieldThemesTest, ThePictureMovesWithTime)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        DrawRun early;
        DrawRun later;
        later.startTime = early.startTime + 1.5f;
        const Image a = draw(defaults(m.theme), early);
        const Image b = draw(defaults(m.theme), later);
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
        left.cursorFrom = {0.15, 0.4};
        left.cursorTo = {0.25, 0.45};
        DrawRun right;
        right.cursorFrom = {0.75, 0.55};
        right.cursorTo = {0.85, 0.6};
        SettingsSnapshot settings = defaults(m.theme);
        EXPECT_GT(differingShare(draw(settings, left), draw(settings, right)), 0.02);
    }
}

// One setting changed from its default, and whether the picture must show it.
struct SettingCase {
    FluidTheme theme;
    const char* what;
    std::function<void(SettingsSnapshot&)> change;
    double minimumShare = 0.01; // of the pixels that must differ
};

const std::vector<SettingCase>& settingCases()
{
    using T = FluidTheme;
    static const std::vector<SettingCase> cases = {
        // Common controls, in every member.
        {T::magnetic, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.4f; }},
        {T::magnetic, "colour brightness", [](auto& s) { s.lineBrightness = 0.8f; }},
        {T::magnetic, "tint", [](auto& s) { s.tint = {1.0f, 0.3f, 0.2f}; }},
        {T::net, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.4f; }},
        {T::net, "colour brightness", [](auto& s) { s.lineBrightness = 0.8f; }},
        {T::net, "tint", [](auto& s) { s.tint = {1.0f, 0.3f, 0.2f}; }},
        {T::pulse, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.4f; }},
        {T::pulse, "colour brightness", [](auto& s) { s.lineBrightness = 0.8f; }},
        {T::pulse, "tint", [](auto& s) { s.tint = {1.0f, 0.3f, 0.2f}; }},
        {T::smoke, "behaviour intensity", [](auto& s) { s.masterIntensity = 1.4f; }},
        {T::smoke, "colour brightness", [](auto& s) { s.lineBrightness = 0.8f; }},
        {T::smoke, "tint", [](auto& s) { s.tint = {1.0f, 0.3f, 0.2f}; }},
        {T::smoke, "autopilot", [](auto& s) { s.autoPilotEnabled = true; }},

        {T::magnetic, "mode", [](auto& s) { s.magnetic.mode = MagneticMode::realWorld; }},
        {T::magnetic, "filing density", [](auto& s) { s.magnetic.filingDensity = 1.2f; }},
        {T::magnetic, "filing length", [](auto& s) { s.magnetic.filingLength = 6.0f; }},
        {T::magnetic, "filing thickness", [](auto& s) { s.magnetic.filingThickness = 6.0f; }},
        {T::magnetic, "cursor magnetism", [](auto& s) { s.magnetic.cursorMagnetism = 3.0f; }},
        {T::magnetic, "filament sharpness", [](auto& s) { s.magnetic.filamentSharpness = 0.2f; }},
        {T::magnetic, "light intensity", [](auto& s) { s.magnetic.lightIntensity = 1.5f; }},
        {T::magnetic, "light radius", [](auto& s) { s.magnetic.lightRadius = 0.5f; }},
        {T::magnetic, "hover glow", [](auto& s) { s.magnetic.hoverGlowEnabled = false; }},
        {T::magnetic, "filament colour", [](auto& s) { s.magnetic.filamentColor = {0.9f, 0.4f, 0.1f, 1.0f}; }},
        {T::magnetic, "filament opacity", [](auto& s) { s.magnetic.filamentColor.alpha = 0.4f; }},
        {T::magnetic, "real-world light", [](auto& s) {
             s.magnetic.mode = MagneticMode::realWorld;
             s.magnetic.lightIntensity = 1.5f;
         }},

        {T::net, "density", [](auto& s) { s.net.density = 2.5f; }},
        {T::net, "line thickness", [](auto& s) { s.net.lineThickness = 1.5f; }},
        {T::net, "hole size", [](auto& s) { s.net.holeSize = 0.8f; }},
        {T::net, "hole variation", [](auto& s) { s.net.holeVariation = 0.8f; }},
        {T::net, "hexagon holes", [](auto& s) { s.net.shape = NetHoleShape::hexagon; }},
        {T::net, "triangle holes", [](auto& s) { s.net.shape = NetHoleShape::triangle; }},
        {T::net, "spider web", [](auto& s) { s.net.shape = NetHoleShape::spider; }},
        {T::net, "neighbour effect", [](auto& s) { s.net.neighborEffect = 0.1f; }},
        {T::net, "cursor influence", [](auto& s) { s.net.cursorInfluence = 3.0f; }},
        {T::net, "damping", [](auto& s) { s.net.damping = 0.3f; }, 0.002},
        {T::net, "auto wave intensity", [](auto& s) { s.net.autoWaveIntensity = 1.5f; }},
        {T::net, "auto wave speed", [](auto& s) { s.net.autoWaveSpeed = 3.0f; }},
        {T::net, "colour", [](auto& s) { s.net.color = {0.1f, 0.6f, 0.9f}; }},

        {T::pulse, "ring density", [](auto& s) { s.pulse.density = 1.8f; }},
        {T::pulse, "ring thickness", [](auto& s) { s.pulse.thickness = 0.8f; }},
        {T::pulse, "propagation speed", [](auto& s) { s.pulse.propagationSpeed = 1.6f; }},
        {T::pulse, "damping", [](auto& s) { s.pulse.damping = 1.3f; }},
        {T::pulse, "glow", [](auto& s) { s.pulse.glow = 1.6f; }},
        {T::pulse, "turbulence", [](auto& s) { s.pulse.turbulence = 0.0f; }},
        {T::pulse, "body fill", [](auto& s) { s.pulse.fill = 1.0f; }},
        {T::pulse, "cursor response", [](auto& s) { s.pulse.cursorResponse = 3.0f; }},
        {T::pulse, "autopilot points", [](auto& s) { s.autoPilotEnabled = true; }},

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
        SettingsSnapshot changed = defaults(c.theme);
        c.change(changed);
        const Image before = draw(defaults(c.theme));
        const Image after = draw(changed);
        keep(after, std::string(member(c.theme).name) + "_" + c.what);
        EXPECT_GT(differingShare(before, after), c.minimumShare);
        EXPECT_TRUE(statsOf(draw(changed, DrawRun{.format = gpu::PixelFormat::rgba32Float})).finite);
    }
}

// Settings far outside the sliders (a scene file can hold any float) draw a
// finite picture and never hang the GPU.
TEST_F(FieldThemesTest, ExtremeSettingsStayFinite)
{
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        for (const float value : {0.0f, -5.0f, 1.0e9f, std::nanf("")}) {
            SettingsSnapshot s = defaults(m.theme);
            s.masterIntensity = value;
            s.lineBrightness = value == 0.0f ? 2.0f : value;
            s.magnetic = {MagneticMode::realWorld, value, value, value, value, value, value, value, true,
                          {value, value, value, value}};
            s.net.density = s.net.lineThickness = s.net.holeSize = s.net.holeVariation = value;
            s.net.neighborEffect = s.net.cursorInfluence = s.net.damping = value;
            s.net.autoWaveIntensity = s.net.autoWaveSpeed = value;
            s.pulse.density = s.pulse.thickness = s.pulse.propagationSpeed = s.pulse.damping = value;
            s.pulse.glow = s.pulse.turbulence = s.pulse.fill = s.pulse.cursorResponse = value;
            s.smoke.density = s.smoke.coverage = s.smoke.cloudDominance = s.smoke.softness = value;
            s.smoke.turbulence = s.smoke.glow = s.smoke.particleCoverage = s.smoke.particleVisibility = value;
            DrawRun run;
            run.frames = 2;
            run.format = gpu::PixelFormat::rgba32Float;
            const Image image = draw(s, run);
            EXPECT_TRUE(statsOf(image).finite) << "value " << value;
        }
    }
}

// Not a check: writes each theme (and a few of its modes) at 640 x 360 after
// a cursor sweep into the folder HALCYONITE_FIELD_THEME_IMAGES names, to look
// at; HALCYONITE_FIELD_THEME_ONLY picks one theme.
TEST_F(FieldThemesTest, DISABLED_WritePreviews)
{
    kWidth = 640;
    kHeight = 360;
    struct Variant {
        FluidTheme theme;
        const char* name;
        std::function<void(SettingsSnapshot&)> change;
    };
    const std::vector<Variant> variants = {
        {FluidTheme::magnetic, "", [](auto&) {}},
        {FluidTheme::magnetic, "_real", [](auto& s) { s.magnetic.mode = MagneticMode::realWorld; }},
        {FluidTheme::magnetic, "_long", [](auto& s) { s.magnetic.filingLength = 12.0f; }},
        {FluidTheme::net, "", [](auto&) {}},
        {FluidTheme::net, "_hexagon", [](auto& s) { s.net.shape = NetHoleShape::hexagon; }},
        {FluidTheme::net, "_triangle", [](auto& s) { s.net.shape = NetHoleShape::triangle; }},
        {FluidTheme::net, "_spider", [](auto& s) { s.net.shape = NetHoleShape::spider; }},
        {FluidTheme::pulse, "", [](auto&) {}},
        {FluidTheme::pulse, "_autopilot", [](auto& s) { s.autoPilotEnabled = true; }},
        {FluidTheme::smoke, "", [](auto&) {}},
    };
    const char* only = std::getenv("HALCYONITE_FIELD_THEME_ONLY");
    for (const Variant& v : variants) {
        const Member& m = member(v.theme);
        if (only && std::string(only) != m.name)
            continue;
        SettingsSnapshot settings = defaults(v.theme);
        v.change(settings);
        DrawRun run;
        run.frames = 40;
        run.startTime = 20.0f;
        run.cursorFrom = {0.35, 0.4};
        run.cursorTo = {0.6, 0.55};
        keep(draw(settings, run), std::string("preview_") + m.name + v.name);
        run.cursorTo = run.cursorFrom;
        keep(draw(settings, run), std::string("preview_still_") + m.name + v.name);
    }
}

} // namespace
} // namespace halcyonite
