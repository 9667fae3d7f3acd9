// Makes the starter scenes shipped with the application from real settings:
// each scene is a set of changes to the default SettingsValues, captured
// into a payload the way the settings store captures the live
// configuration, with a picture of the scene drawn by the engine's own
// renderer (headless, on Mesa's software GL, as the theme pictures are).
//
//     LIBGL_ALWAYS_SOFTWARE=1 build/tools/starter_scenes_generator resources/scenes
//
// writes <folder>/StarterScenes/scenes.binplist and
// <folder>/StarterScenes/Previews/<name>.jpg. Ids and times are fixed, so
// the scenes file changes only when a scene or the settings vocabulary does.
// The generated files are committed; run this again after changing a scene.
//
// Each preview is drawn at twice the card's size, with the cursor gliding
// across the middle for a second and a half (the fluid themes answer the
// cursor), then scaled down to the card and stored as the library stores
// a saved scene's picture.

#include "platform/AtomicFile.h"
#include "platform/gpu/Device.h"
#include "render/SharedFieldBuilder.h"
#include "scenes/SceneLibraryStore.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/ScenePreviewImages.h"
#include "settings/ScenePayloadCapture.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "support/ThemeTestSupport.h"
#include "themes/SignText.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

struct StarterScene {
    const char* name;
    const char* previewName;
    Theme theme;
    std::function<void(SettingsValues&)> tune;
};

const std::vector<StarterScene>& starterScenes()
{
    static const std::vector<StarterScene> scenes{
        {"Harbour Dawn", "harbour-dawn.jpg", Theme::tide,
         [](SettingsValues& v) {
             v.tint = {1.0f, 0.72f, 0.55f};
             v.masterIntensity = 0.45;
             v.tide.waveAmplitude = 2.4f; // the top of its slider
             v.tide.foamThreshold = 0.55f;
             v.tide.moonPull = 0.6f;
             v.tide.longshoreDrift = 0.15f;
         }},
        {"Event Horizon", "event-horizon.jpg", Theme::space,
         [](SettingsValues& v) {
             v.tint = {0.78f, 0.62f, 1.0f};
             v.space.lensingStrength = 3.2f;
             v.space.diskSpin = 1.6f;
             v.space.cloudColor = {0.55f, 0.35f, 0.9f};
             v.space.exposure = 0.85f;
             v.space.bloom = 0.7f;
             v.space.diskInclination = 0.95f;
         }},
        {"Aurora Glass", "aurora-glass.jpg", Theme::liquidGlass,
         [](SettingsValues& v) {
             v.tint = {0.55f, 1.0f, 0.85f};
             v.liquidGlass.refraction = 0.035f;
             v.liquidGlass.rippleAmplitude = 0.3f;
             v.liquidGlass.lensShape = LiquidGlassLensShape::hexagon;
             v.liquidGlass.lensSize = 0.08f;
             v.liquidGlass.clearTintMode = LiquidGlassClearTintMode::tinted;
         }},
        {"Quiet Storm", "quiet-storm.jpg", Theme::weather,
         [](SettingsValues& v) {
             v.tint = {0.7f, 0.8f, 1.0f};
             v.weather.lightningEnabled = true;
             v.weather.sharedWindSpeed = 1.6f;
             v.weather.sharedWindDirection = 70.0f;
             v.weather.ambientDimness = 0.4f;
             v.weather.rain.rate = 2.2f;
             v.weather.lightning.frequency = 0.35f;
         }},
        {"First Snow", "first-snow.jpg", Theme::weather,
         [](SettingsValues& v) {
             v.tint = {0.9f, 0.95f, 1.0f};
             v.weather.rainEnabled = false;
             v.weather.snowEnabled = true;
             v.weather.sunEnabled = true;
             v.weather.snow.rate = 1.3f;
             v.weather.snow.accumulate = 1.0f;
             v.weather.ambientDimness = 0.15f;
         }},
        {"Ink Smoke", "ink-smoke.jpg", Theme::smoke,
         [](SettingsValues& v) {
             v.tint = {0.9f, 0.92f, 1.0f};
             v.smoke.density = 1.4f;
             v.smoke.turbulence = 1.2f;
             v.smoke.glow = 0.7f;
             v.smoke.softness = 0.9f;
         }},
        {"Iron Filings", "iron-filings.jpg", Theme::magnetic,
         [](SettingsValues& v) {
             v.tint = {1.0f, 0.85f, 0.6f};
             v.magneticFilamentColor = {1.0f, 0.82f, 0.45f};
             v.magnetic.filamentColor = RGBAColor::opaque(v.magneticFilamentColor);
             v.magnetic.filingDensity = 0.42f;
             v.magnetic.lightIntensity = 0.45f;
         }},
        {"Sonar", "sonar.jpg", Theme::pulse,
         [](SettingsValues& v) {
             v.tint = {0.4f, 1.0f, 0.8f};
             v.pulse.density = 1.3f;
             v.pulse.glow = 0.9f;
             v.pulse.propagationSpeed = 0.7f;
         }},
        {"Copper Net", "copper-net.jpg", Theme::net,
         [](SettingsValues& v) {
             v.tint = {1.0f, 0.75f, 0.55f};
             v.netColor = {0.85f, 0.5f, 0.3f};
             v.net.color = v.netColor;
             v.net.shape = NetHoleShape::hexagon;
             v.net.autoWaveIntensity = 0.5f;
         }},
        {"Lissajous Bloom", "lissajous-bloom.jpg", Theme::math,
         [](SettingsValues& v) {
             v.tint = {1.0f, 0.6f, 0.85f};
             v.math = mathPresetDefaults(MathFunctionPreset::lissajous);
             v.math.thickness = 0.25f;
             v.math.flowSpeed = 0.8f;
         }},
        {"Open All Night", "open-all-night.jpg", Theme::neon,
         [](SettingsValues& v) {
             v.tint = {1.0f, 0.35f, 0.7f};
             v.neon.text = QStringLiteral("Open All Night");
             // The default 140 points cut these words to "Open All …": the
             // sign's picture holds about ten letters at that size.
             v.neon.fontSize = 100.0f;
             v.neon.wireStyle = NeonWireStyle::dual;
             v.neon.glowIntensity = 1.0f;
         }},
        {"Topography", "topography.jpg", Theme::contour,
         [](SettingsValues& v) {
             v.tint = {0.75f, 0.95f, 0.7f};
             v.contour.lineDensity = 0.85f;
             v.contour.lineWidth = 0.6f;
         }},
    };
    return scenes;
}

// 2024-01-01 00:00:00 UTC.
constexpr SceneTime shippedAt{725846400.0};

constexpr int drawScale = 2;
constexpr int sweepFrames = 90;

// The scene as the wallpaper draws it, at the card's size.
QImage drawScene(testing::RenderHarness& harness, const std::shared_ptr<gpu::Buffer>& windowBuffer,
                 const SettingsValues& values)
{
    const SettingsSnapshot settings = SettingsSnapshot::from(values);
    harness.renderer().sharedFieldBuilder().resetAllResources();
    const testing::CursorSweep sweep{sweepFrames, 20.0f, {0.3, 0.45}, {0.7, 0.55}};
    const auto frames = testing::sweepFrames(harness.frame(settings), sweep, harness.width(), harness.height());
    const auto pixels = testing::renderFrames(harness, frames, windowBuffer);
    if (pixels.empty())
        return {};
    return testing::imageOverBlack(pixels, int(harness.width()), int(harness.height()))
        .scaled(ScenePreviewImages::width, ScenePreviewImages::height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int generate(const std::filesystem::path& resources)
{
    const std::filesystem::path folder = resources / "StarterScenes";
    const std::filesystem::path previews = folder / "Previews";
    std::filesystem::create_directories(previews);
    const QUuid idSpace = QUuid::fromString(QStringLiteral("6F1C8F0E-3B64-4E52-9B0D-3E1A52D0C0A1"));

    testing::RenderHarness harness(ScenePreviewImages::width * drawScale, ScenePreviewImages::height * drawScale);
    const auto windowBuffer = harness.device().makeBuffer(32); // no windows
    std::vector<SceneRecord> records;
    for (const StarterScene& scene : starterScenes()) {
        SettingsValues values;
        values.theme = scene.theme;
        scene.tune(values);

        // A starter scene shows its words whole, or it is not shipped.
        if (scene.theme == Theme::neon) {
            const QString words = SignText::prepare(values.neon.text);
            if (SignText::line(values.neon.fontName, words, values.neon.fontSize) != words) {
                std::fprintf(stderr, "the sign of %s is cut at %.0f points: choose a smaller font size\n", scene.name,
                             double(values.neon.fontSize));
                return 1;
            }
        }

        SceneRecord record;
        record.id = QUuid::createUuidV5(idSpace, QString::fromUtf8(scene.name));
        record.name = scene.name;
        record.createdAt = record.updatedAt = shippedAt;
        record.payload = captureScenePayload(values, scene.theme);
        record.previewFileName = scene.previewName;

        const QImage picture = drawScene(harness, windowBuffer, values);
        auto jpeg = picture.isNull() ? std::nullopt : ScenePreviewImages::makePreviewJPEGData(picture);
        if (!jpeg || !platform::writeFileAtomically(previews / scene.previewName, *jpeg)) {
            std::fprintf(stderr, "cannot write the preview of %s\n", scene.name);
            return 1;
        }
        records.push_back(std::move(record));
    }
    auto bytes = encodeSceneRecords(records);
    if (!bytes || !platform::writeFileAtomically(folder / "scenes.binplist", *bytes)) {
        std::fprintf(stderr, "cannot write the starter scenes file\n");
        return 1;
    }
    std::printf("%zu starter scenes written to %s\n", records.size(), folder.c_str());
    return 0;
}

} // namespace
} // namespace halcyonite

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources/scenes folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return halcyonite::generate(argv[1]);
}
