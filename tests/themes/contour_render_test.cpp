// The contour family drawn for real on llvmpipe: through the engine's
// renderer (field passes, uniform fill, curve sampling, the helix instance
// draws), read back and looked at - and, for the values no panel would send,
// straight into a float target where a NaN cannot hide.

#include <gtest/gtest.h>

#include <QVector2D>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameContext.h"
#include "engine/MathCurvePoint.h"
#include "engine/UniformFill.h"
#include "platform/gpu/Gpu.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "support/ThemeTestSupport.h"
#include "themes/ContourTheme.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::RenderHarness;
using testing::startingSettings;

// The tests below write their regions as literal pixels on this 160 by 90 grid, and picture
// lookups use kWidth as the row stride, so changing either size means working those regions out
// again.
constexpr std::uint32_t kWidth = 160;
constexpr std::uint32_t kHeight = 90;
// The spacing between the successive frames renderAt draws: three frames ending at 20.0 run at
// about 19.967, 19.983 and 20.0.
constexpr float kFrameStep = 1.0f / 60.0f;

// The integer weights 2, 5 and 1 add up to 8, so the result keeps the 0 to 255 range of the
// channels: white gives 255, while pure blue gives only 255 / 8 = 31. Thresholds in the tests are
// in these units.
int luminance(const Bgra& p)
{
    return (2 * int(p.r) + 5 * int(p.g) + int(p.b)) / 8;
}

// Pixels whose colour or alpha moved by more than `tolerance` levels.
int differingPixels(const std::vector<Bgra>& a, const std::vector<Bgra>& b, int tolerance = 2)
{
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. The loop therefore stops at the shorter picture, and a size mismatch is
    // reported without reading past an end.
    EXPECT_EQ(a.size(), b.size());
    int count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        // The largest change in a single channel decides, not the sum: with the default tolerance
        // a pixel that moved by 2 in all four channels is not counted, one that moved by 3 in
        // alpha alone is.
        const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                                std::abs(a[i].a - b[i].a)});
        count += d > tolerance;
    }
    return count;
}

// Averages over the half-open rectangle from (x0, y0) up to but not including (x1, y1), with row 0
// at the top. The rectangle must lie inside the picture and must not be empty: nothing is checked
// here, and an empty one would divide by zero.
double meanLuminance(const std::vector<Bgra>& pixels, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                     std::uint32_t y1)
{
    double sum = 0.0;
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x)
            sum += luminance(pixels[std::size_t{y} * kWidth + x]);
    return sum / double((x1 - x0) * (y1 - y0));
}

// One renderer for the whole suite: building every engine's pipelines once
// keeps the table of cases fast.
class ContourFamilyRenderTest : public ::testing::Test {
protected:
    // Runs once before the first test, so all tests of the suite share this harness and its
    // renderer. What one test leaves in the renderer is still there for the next, which is why
    // tests draw through renderAt and its reset.
    static void SetUpTestSuite()
    {
        harness = new RenderHarness(kWidth, kHeight);
        windowBuffer = harness->device().makeBuffer(32); // the frame loop's zeroed window buffer
    }
    static void TearDownTestSuite()
    {
        // The buffer came from the harness's device, so it is let go while the harness still
        // exists.
        windowBuffer.reset();
        delete harness;
        harness = nullptr;
    }

    // `frames` frames ending at `time` from a fresh field, the cursor resting
    // at `cursor` (display points): the same inputs always give the same
    // picture, whatever was drawn before.
    static std::vector<Bgra> renderAt(const SettingsSnapshot& settings, float time,
                                      QVector2D cursor = QVector2D(0.62f * kWidth, 0.45f * kHeight), int frames = 3)
    {
        // The field builds up from frame to frame, so the reset comes once per call and not once
        // per frame: the frames of one call share a field, but nothing carries over from the
        // previous picture.
        harness->renderer().sharedFieldBuilder().resetAllResources();
        // Counts down so that the last frame falls exactly on `time`, whatever the number of
        // frames. With frames = 3 the offsets are 2, 1 and 0 steps back. At least one frame is
        // needed, or the read-back would not show these settings.
        for (int i = frames - 1; i >= 0; --i) {
            FrameContext frame = harness->frame(settings);
            frame.time = time - float(i) * kFrameStep;
            // Both positions get the same value, so the cursor counts as at rest, with no gap
            // between the raw and the filtered one that could show up as motion.
            frame.cursor.globalPosition = cursor;
            frame.cursor.filteredPosition = cursor;
            harness->renderer().render(harness->surface(), frame, windowBuffer, 0);
        }
        // Only the last frame is read back; the earlier ones matter through the field they leave
        // behind.
        return harness->readBack();
    }

    static RenderHarness* harness;
    static std::shared_ptr<gpu::Buffer> windowBuffer;
};

// Static members need a definition outside the class. The pointer stays null until SetUpTestSuite
// fills it, so nothing may use it earlier, such as the initialiser of another global.
RenderHarness* ContourFamilyRenderTest::harness = nullptr;
std::shared_ptr<gpu::Buffer> ContourFamilyRenderTest::windowBuffer;

// Both the moving-picture test and the hostile-values test loop over this list, so a theme added
// here is covered by both. The setting cases name their themes themselves and need their own
// entries.
const std::vector<Theme> kFamily{Theme::contour, Theme::math, Theme::helix, Theme::tide, Theme::space};

TEST_F(ContourFamilyRenderTest, EachThemeDrawsAPictureThatMovesWithTime)
{
    for (Theme theme : kFamily) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const auto early = renderAt(startingSettings(theme), 20.0f);
        // Fatal, because the limits below are fractions of this size: of 14400 pixels, 1/50 is 288
        // and 1/100 is 144.
        ASSERT_EQ(early.size(), std::size_t{kWidth} * kHeight);

        // Two separate checks come out of one pass: enough pixels must be brighter than
        // near-black, and the range from darkest to brightest must be wide. A uniformly bright
        // picture would pass the first and fail the second.
        int lit = 0;
        int darkest = 255, brightest = 0;
        for (const Bgra& p : early) {
            lit += luminance(p) > 12;
            darkest = std::min(darkest, luminance(p));
            brightest = std::max(brightest, luminance(p));
        }
        EXPECT_GT(lit, int(early.size()) / 50) << "hardly anything drawn";
        EXPECT_GT(brightest - darkest, 60) << "a flat picture";

        const auto later = renderAt(startingSettings(theme), 22.5f);
        // Both pictures start from a fresh field with the same settings and cursor, so time is the
        // only input that differs. More than 144 pixels must have changed by over 2 levels.
        EXPECT_GT(differingPixels(early, later), int(early.size()) / 100) << "still after 2.5 s";
    }
}

// Every setting a theme sends through the block shows: change it, and the
// same frame looks different.
struct SettingCase {
    Theme theme;
    // Only a label for the failure trace. It is not looked up anywhere, so it has to be kept in
    // step with what `change` really does by hand.
    const char* setting;
    // Applied to a copy of the starting snapshot, and should touch just the named setting, since
    // any other change would also make the pictures differ and let the case pass for the wrong
    // reason.
    std::function<void(SettingsSnapshot&)> change;
    std::function<void(SettingsSnapshot&)> start = nullptr; // a starting point other than the defaults
};

// Returns a reference into the snapshot passed in, so writing through it edits that snapshot.
// There must be at least one instance, because front() on an empty vector is undefined; the helix
// cases rely on the starting settings to supply it.
HelixInstance& firstHelix(SettingsSnapshot& s)
{
    return s.helix.instances.front();
}

// The table is a function-local static: it is built on the first call, and later calls return the
// same vector.
const std::vector<SettingCase>& settingCases()
{
    using S = SettingsSnapshot;
    // A case passes a `start` when its setting is to be tried in another state than the defaults:
    // the custom expressions start from the custom preset, math.e from lissajous, and infallSpeed
    // with the camera autopilot on. Both pictures get that start, so it adds nothing to the
    // difference between them. The two expression cases change one axis each, so a dropped x or y
    // expression can't hide behind the other.
    static const std::vector<SettingCase> cases{
        // Shared controls, on a theme of each kind.
        {Theme::contour, "masterIntensity", [](S& s) { s.masterIntensity = 0.9f; }},
        {Theme::contour, "lineBrightness", [](S& s) { s.lineBrightness = 0.6f; }},
        {Theme::contour, "tint",
         [](S& s) {
             s.tint = {1.0f, 0.3f, 0.2f};
         }},
        {Theme::contour, "autoPilotEnabled", [](S& s) { s.autoPilotEnabled = true; }},
        {Theme::math, "tint",
         [](S& s) {
             s.tint = {1.0f, 0.4f, 0.1f};
         }},
        {Theme::helix, "lineBrightness", [](S& s) { s.lineBrightness = 0.5f; }},
        {Theme::tide, "masterIntensity", [](S& s) { s.masterIntensity = 0.4f; }},
        {Theme::tide, "lineBrightness", [](S& s) { s.lineBrightness = 1.5f; }},
        {Theme::tide, "tint",
         [](S& s) {
             s.tint = {0.1f, 0.8f, 0.5f};
         }},
        {Theme::space, "masterIntensity", [](S& s) { s.masterIntensity = 0.6f; }},
        {Theme::space, "lineBrightness", [](S& s) { s.lineBrightness = 0.3f; }},
        {Theme::space, "tint",
         [](S& s) {
             s.tint = {1.0f, 0.3f, 0.5f};
         }},

        {Theme::contour, "contour.lineDensity", [](S& s) { s.contour.lineDensity = 1.5f; }},
        {Theme::contour, "contour.lineWidth", [](S& s) { s.contour.lineWidth = 2.5f; }},
        {Theme::contour, "contour.damping", [](S& s) { s.contour.damping = 0.4f; }},
        {Theme::contour, "contour.cursorForce", [](S& s) { s.contour.cursorForce = 3.0f; }},

        {Theme::math, "math.preset hypotrochoid", [](S& s) { s.math.preset = MathFunctionPreset::hypotrochoid; }},
        {Theme::math, "math.preset supernova", [](S& s) { s.math.preset = MathFunctionPreset::supernova; }},
        {Theme::math, "math.preset rose", [](S& s) { s.math.preset = MathFunctionPreset::rose; }},
        {Theme::math, "math.preset lissajous", [](S& s) { s.math.preset = MathFunctionPreset::lissajous; }},
        {Theme::math, "math.a", [](S& s) { s.math.a = 2.0f; }},
        {Theme::math, "math.b", [](S& s) { s.math.b = 3.5f; }},
        {Theme::math, "math.c", [](S& s) { s.math.c = 1.8f; }},
        {Theme::math, "math.d", [](S& s) { s.math.d = 1.2f; }},
        {Theme::math, "math.e", [](S& s) { s.math.e = 3.0f; },
         [](S& s) { s.math = mathPresetDefaults(MathFunctionPreset::lissajous); }},
        {Theme::math, "math.scale", [](S& s) { s.math.scale = 0.4f; }},
        {Theme::math, "math.thickness", [](S& s) { s.math.thickness = 0.8f; }},
        {Theme::math, "math.contrast", [](S& s) { s.math.contrast = 3.0f; }},
        {Theme::math, "math.flowSpeed", [](S& s) { s.math.flowSpeed = 3.0f; }},
        {Theme::math, "math.rotation", [](S& s) { s.math.rotation = 0.8f; }},
        {Theme::math, "math.useCustomFunction", [](S& s) { s.math.useCustomFunction = false; },
         [](S& s) { s.math = mathPresetDefaults(MathFunctionPreset::custom); }},
        {Theme::math, "math.customXExpression", [](S& s) { s.math.customXExpression = "0.9 * sin(2.0 * t)"; },
         [](S& s) { s.math = mathPresetDefaults(MathFunctionPreset::custom); }},
        {Theme::math, "math.customYExpression", [](S& s) { s.math.customYExpression = "0.3 * cos(t * a)"; },
         [](S& s) { s.math = mathPresetDefaults(MathFunctionPreset::custom); }},

        {Theme::helix, "helix.distanceToCamera", [](S& s) { s.helix.distanceToCamera = 1.5f; }},
        {Theme::helix, "helix.positionX", [](S& s) { firstHelix(s).positionX = 0.6f; }},
        {Theme::helix, "helix.positionY", [](S& s) { firstHelix(s).positionY = -0.5f; }},
        {Theme::helix, "helix.radius", [](S& s) { firstHelix(s).radius = 0.5f; }},
        {Theme::helix, "helix.pitch", [](S& s) { firstHelix(s).pitch = 1.6f; }},
        {Theme::helix, "helix.strandThickness", [](S& s) { firstHelix(s).strandThickness = 0.5f; }},
        {Theme::helix, "helix.twistSpeed", [](S& s) { firstHelix(s).twistSpeed = 2.5f; }},
        {Theme::helix, "helix.phaseOffset", [](S& s) { firstHelix(s).phaseOffset = 1.5f; }},
        {Theme::helix, "helix.rotation", [](S& s) { firstHelix(s).rotation = 0.2f; }},
        {Theme::helix, "helix.depthShading", [](S& s) { firstHelix(s).depthShading = 3.0f; }},
        {Theme::helix, "helix.wobble", [](S& s) { firstHelix(s).wobble = 0.2f; }},
        {Theme::helix, "helix.strandColor",
         [](S& s) { firstHelix(s).strandColorR = 1.0f, firstHelix(s).strandColorG = 0.3f; }},
        {Theme::helix, "helix.instances",
         [](S& s) { s.helix.instances.push_back(HelixInstance{.positionX = -0.7f, .rotation = 0.0f}); }},

        {Theme::tide, "tide.primaryPeriod", [](S& s) { s.tide.primaryPeriod = 9.0f; }},
        {Theme::tide, "tide.secondaryPeriod", [](S& s) { s.tide.secondaryPeriod = 8.0f; }},
        {Theme::tide, "tide.waveAmplitude", [](S& s) { s.tide.waveAmplitude = 4.0f; }},
        {Theme::tide, "tide.phaseOffset", [](S& s) { s.tide.phaseOffset = 2.0f; }},
        {Theme::tide, "tide.shorelineDamping", [](S& s) { s.tide.shorelineDamping = 2.5f; }},
        {Theme::tide, "tide.foamThreshold", [](S& s) { s.tide.foamThreshold = 0.2f; }},
        {Theme::tide, "tide.breathingSync", [](S& s) { s.tide.breathingSync = false; }},
        {Theme::tide, "tide.refractionStrength", [](S& s) { s.tide.refractionStrength = 2.0f; }},
        {Theme::tide, "tide.beatSharpness", [](S& s) { s.tide.beatSharpness = 5.0f; }},
        {Theme::tide, "tide.depthGradient", [](S& s) { s.tide.depthGradient = 3.0f; }},
        {Theme::tide, "tide.longshoreDrift", [](S& s) { s.tide.longshoreDrift = 2.0f; }},
        {Theme::tide, "tide.moonPull", [](S& s) { s.tide.moonPull = 1.5f; }},
        {Theme::tide, "tide.foamPersistence", [](S& s) { s.tide.foamPersistence = 1.0f; }},

        {Theme::space, "space.blackHolePositionX", [](S& s) { s.space.blackHolePositionX = 0.3f; }},
        {Theme::space, "space.blackHolePositionY", [](S& s) { s.space.blackHolePositionY = 0.3f; }},
        {Theme::space, "space.blackHoleRadius", [](S& s) { s.space.blackHoleRadius = 0.25f; }},
        {Theme::space, "space.lensingStrength", [](S& s) { s.space.lensingStrength = 6.0f; }},
        {Theme::space, "space.lensingFalloff", [](S& s) { s.space.lensingFalloff = 1.0f; }},
        {Theme::space, "space.photonRingIntensity", [](S& s) { s.space.photonRingIntensity = 8.0f; }},
        {Theme::space, "space.diskInnerRadius", [](S& s) { s.space.diskInnerRadius = 1.8f; }},
        {Theme::space, "space.diskOuterRadius", [](S& s) { s.space.diskOuterRadius = 5.0f; }},
        {Theme::space, "space.diskThickness", [](S& s) { s.space.diskThickness = 2.0f; }},
        {Theme::space, "space.diskSpin", [](S& s) { s.space.diskSpin = 3.0f; }},
        {Theme::space, "space.diskTurbulence", [](S& s) { s.space.diskTurbulence = 3.0f; }},
        {Theme::space, "space.diskInclination", [](S& s) { s.space.diskInclination = 2.0f; }},
        {Theme::space, "space.gasCloudDensity", [](S& s) { s.space.gasCloudDensity = 2.0f; }},
        {Theme::space, "space.gasCloudScale", [](S& s) { s.space.gasCloudScale = 5.0f; }},
        {Theme::space, "space.cloudColor",
         [](S& s) {
             s.space.cloudColor = {0.9f, 0.3f, 0.5f};
         }},
        {Theme::space, "space.starDensity", [](S& s) { s.space.starDensity = 0.9f; }},
        {Theme::space, "space.starSize", [](S& s) { s.space.starSize = 2.5f; }},
        {Theme::space, "space.starColor",
         [](S& s) {
             s.space.starColor = {1.0f, 0.5f, 0.3f};
         }},
        {Theme::space, "space.exposure", [](S& s) { s.space.exposure = 1.6f; }},
        {Theme::space, "space.bloom", [](S& s) { s.space.bloom = 2.0f; }},
        {Theme::space, "space.quality", [](S& s) { s.space.quality = 0.1f; }},
        {Theme::space, "space.adaptiveQualityEnabled", [](S& s) { s.space.adaptiveQualityEnabled = false; }},
        {Theme::space, "space.timeScale", [](S& s) { s.space.timeScale = 1.5f; }},
        {Theme::space, "space.colorTemperature", [](S& s) { s.space.colorTemperature = 0.95f; }},
        {Theme::space, "space.lensedArcIntensity", [](S& s) { s.space.lensedArcIntensity = 6.0f; }},
        {Theme::space, "space.lensedArcThickness", [](S& s) { s.space.lensedArcThickness = 1.5f; }},
        {Theme::space, "space.viewElevation", [](S& s) { s.space.viewElevation = 0.8f; }},
        {Theme::space, "space.viewAzimuth", [](S& s) { s.space.viewAzimuth = 1.5f; }},
        {Theme::space, "space.cameraAutopilotEnabled", [](S& s) { s.space.cameraAutopilotEnabled = true; }},
        {Theme::space, "space.infallSpeed", [](S& s) { s.space.infallSpeed = 0.4f; },
         [](S& s) { s.space.cameraAutopilotEnabled = true; }},
        {Theme::space, "space.cameraMovesIntoStars", [](S& s) { s.space.cameraMovesIntoStars = true; },
         [](S& s) { s.space.cameraAutopilotEnabled = true; }},
        {Theme::space, "space.starDisappearThreshold", [](S& s) { s.space.starDisappearThreshold = 0.4f; }},
        {Theme::space, "space.backgroundOpacity", [](S& s) { s.space.backgroundOpacity = 0.2f; }},
        {Theme::space, "space.starStretch", [](S& s) { s.space.starStretch = 1.5f; }},
    };
    return cases;
}

// Draws each case twice, before and after its change, and counts the pixels that differ. A new
// setting is covered by adding a row to settingCases; the loop needs no change.
TEST_F(ContourFamilyRenderTest, EverySettingTheThemeSendsChangesThePicture)
{
    for (const SettingCase& c : settingCases()) {
        SCOPED_TRACE(std::string(rawValue(c.theme)) + ": " + c.setting);
        // The order matters here: `start` has to run before the copy is made, so that `after`
        // inherits it and differs from `before` by `change` alone.
        SettingsSnapshot before = startingSettings(c.theme);
        if (c.start)
            c.start(before);
        SettingsSnapshot after = before;
        c.change(after);
        // Same time, same resting cursor and a fresh field on both sides, so a difference can only
        // come from the setting.
        const auto a = renderAt(before, 20.0f);
        const auto b = renderAt(after, 20.0f);
        // The bar is low on purpose of coverage: nine changed pixels out of 14400 are enough, so a
        // setting that only touches thin lines or a few stars still passes, while one that never
        // arrives gives identical pictures and fails.
        EXPECT_GT(differingPixels(a, b), 8);
    }
}

// Where things land on the screen follows the settings' own conventions:
// helix positions run -1.2 ... 1.2 from the left and from the top edge.
TEST_F(ContourFamilyRenderTest, AHelixIsDrawnWhereItsPositionPlacesIt)
{
    // Each case pairs a band that must be lit with one that must stay dark. Bands are in pixels
    // and half-open, in the argument order of meanLuminance.
    struct Placement {
        float x, y, rotation;
        std::uint32_t litX0, litY0, litX1, litY1;     // where the helix must be
        std::uint32_t darkX0, darkY0, darkX1, darkY1; // and where it must not
    };
    // A quarter turn in radians. The left and right cases use it so that the helix runs down the
    // full-height band they measure; the top and bottom cases use 0 and measure full-width bands.
    const float upright = 1.5707964f;
    // A position p maps to (p + 1.2) / 2.4 of the side. So x = -0.8 lands at 0.4 / 2.4 * 160 =
    // 26.7, inside columns 20 to 34, and 0.8 at 133.3, inside 126 to 140. Down the screen, -0.8
    // gives row 15, inside 8 to 22, and 0.8 gives row 75, inside 68 to 82.
    const std::vector<Placement> placements{
        {-0.8f, 0.0f, upright, 20, 0, 34, kHeight, 110, 0, kWidth, kHeight}, // left
        {0.8f, 0.0f, upright, 126, 0, 140, kHeight, 0, 0, 50, kHeight},      // right
        {0.0f, -0.8f, 0.0f, 0, 8, kWidth, 22, 0, 60, kWidth, kHeight},       // top
        {0.0f, 0.8f, 0.0f, 0, 68, kWidth, 82, 0, 0, kWidth, 30},             // bottom
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE("at " + std::to_string(p.x) + ", " + std::to_string(p.y));
        SettingsSnapshot settings = startingSettings(Theme::helix);
        // Replaces the whole list, so no helix from the starting settings can light the band that
        // must stay dark.
        settings.helix.instances = {HelixInstance{.positionX = p.x, .positionY = p.y, .rotation = p.rotation}};
        const auto pixels = renderAt(settings, 20.0f);
        // The two limits lie far apart, 25 against 3, so a faint glow over the whole picture can't
        // satisfy both.
        EXPECT_GT(meanLuminance(pixels, p.litX0, p.litY0, p.litX1, p.litY1), 25.0);
        EXPECT_LT(meanLuminance(pixels, p.darkX0, p.darkY0, p.darkX1, p.darkY1), 3.0);
    }
}

TEST_F(ContourFamilyRenderTest, TheBlackHoleSitsWhereItsPositionSaysAndHidesWhatIsBehindIt)
{
    // Two positions well apart, so a hole drawn at a fixed place can't pass both.
    for (const auto [x, y] : {std::pair{0.72f, 0.48f}, std::pair{0.25f, 0.3f}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        SettingsSnapshot settings = startingSettings(Theme::space);
        settings.space.blackHolePositionX = x;
        settings.space.blackHolePositionY = y;
        const auto pixels = renderAt(settings, 20.0f);
        // Positions are fractions of the width and of the height from the top: (0.72, 0.48)
        // becomes pixel (115, 43) and (0.25, 0.3) becomes (40, 27). The coordinates are unsigned
        // and the window below reaches 20 left and 14 up, so a new position must leave at least
        // that margin or the subtraction wraps round.
        const auto cx = std::uint32_t(x * kWidth), cy = std::uint32_t(y * kHeight);
        // The shadow's middle is black; the ring and disk around it shine.
        EXPECT_LT(meanLuminance(pixels, cx - 1, cy - 2, cx + 2, cy), 10.0);
        // This 40 by 28 window includes the dark shadow itself, so the light around it has to be
        // strong enough to lift the mean over 30 all the same.
        EXPECT_GT(meanLuminance(pixels, cx - 20, cy - 14, cx + 20, cy + 14), 30.0);
    }
}

TEST_F(ContourFamilyRenderTest, TheSeaLiesAboveTheBeach)
{
    const auto pixels = renderAt(startingSettings(Theme::tide), 20.0f);
    // Returns channel sums, not means. That is enough here because red and blue of one band cover
    // the same pixels, so their ratio is that of the means. Sums of different bands must not be
    // compared: the sea band has 20 rows and the sand band 12.
    auto average = [&](std::uint32_t y0, std::uint32_t y1) {
        double r = 0, b = 0;
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                r += pixels[y * kWidth + x].r;
                b += pixels[y * kWidth + x].b;
            }
        return std::pair{r, b};
    };
    const auto [seaRed, seaBlue] = average(0, 20);
    const auto [sandRed, sandBlue] = average(kHeight - 12, kHeight);
    // Compares the colours within each band instead of their brightness, so the check holds
    // whether the sea is light or dark: blue must outweigh red at the top, and red must outweigh
    // blue at the bottom.
    EXPECT_GT(seaBlue, 1.5 * seaRed);
    EXPECT_GT(sandRed, 1.2 * sandBlue);
}

// The cursor dents the terrain where it rests and nowhere else.
TEST_F(ContourFamilyRenderTest, ContourLinesBendAroundTheCursorOnly)
{
    // One snapshot serves both pictures, so the cursor's place is the only thing that differs
    // between them. Both places are on the middle row, 30 pixels from the left and from the right
    // edge.
    const SettingsSnapshot settings = startingSettings(Theme::contour);
    const auto left = renderAt(settings, 20.0f, QVector2D(30, 45));
    const auto right = renderAt(settings, 20.0f, QVector2D(130, 45));
    // Counts, over the full height of columns x0 up to x1, the pixels whose luminance differs by
    // more than 2 levels between the two pictures.
    auto differingIn = [&](std::uint32_t x0, std::uint32_t x1) {
        int count = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = x0; x < x1; ++x) {
                const Bgra& a = left[y * kWidth + x];
                const Bgra& b = right[y * kWidth + x];
                count += std::abs(luminance(a) - luminance(b)) > 2;
            }
        return count;
    };
    // Each band reaches 20 pixels to either side of one cursor position. In each, one picture has
    // the cursor there and the other has it far off, so a dent shows up as a difference.
    EXPECT_GT(differingIn(10, 50), 30);
    EXPECT_GT(differingIn(110, 150), 30);
    // These columns lie around the middle, at least 46 pixels from either cursor. Zero can be
    // demanded because the same inputs give the same picture, so any difference would have to come
    // from a cursor.
    EXPECT_EQ(differingIn(76, 84), 0) << "the dent reaches too far";
}

// A closed custom curve is drawn where its points are: a circle of radius
// 0.9 around the middle leaves the middle dark and lights its rim.
TEST_F(ContourFamilyRenderTest, TheMathCurveIsDrawnThroughItsPoints)
{
    SettingsSnapshot settings = startingSettings(Theme::math);
    // Replaces the whole math group, so it has to come before the expressions and the scale, which
    // it would otherwise overwrite.
    settings.math = mathPresetDefaults(MathFunctionPreset::custom);
    settings.math.customXExpression = "0.9 * cos(t)";
    settings.math.customYExpression = "0.9 * sin(t)";
    settings.math.scale = 1.0f;
    const auto pixels = renderAt(settings, 20.0f);
    // Extent (1, 1) fitted to 90 % of half the height: radius 0.9 * 0.9 * 45.
    const float radius = 0.9f * 0.9f * kHeight / 2.0f;
    const std::uint32_t cx = kWidth / 2, cy = kHeight / 2;
    // Inside, between the faint axes and grid lines of the paper, only the
    // curve's soft halo; on the rim, the curve itself.
    const double inside = meanLuminance(pixels, cx + 3, cy + 3, cx + 6, cy + 6);
    // Checks the rim to the right, to the left and below the middle, rows growing downwards. Two
    // axes are needed: a curve squashed in one direction would still pass on the other.
    for (const auto& [dx, dy] : {std::pair{radius, 0.0f}, std::pair{-radius, 0.0f}, std::pair{0.0f, radius}}) {
        // The coordinates are cut to whole pixels, so a patch of 3 by 3 around them is measured,
        // which leaves room for the curve to fall on a neighbouring pixel.
        const auto x = std::uint32_t(float(cx) + dx), y = std::uint32_t(float(cy) + dy);
        // The limit rises with the light found inside: an interior mean of 5 asks for more than 50
        // on the rim. A picture that is bright all over therefore fails.
        EXPECT_GT(meanLuminance(pixels, x - 1, y - 1, x + 2, y + 2), inside * 2.0 + 40.0) << dx << ", " << dy;
    }
}

// Values no panel offers still reach the block (scene files, typed input):
// whatever arrives, the functions write finite colour and alpha. A float
// target shows what an eight-bit drawable would hide.
class ContourHostileValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set before the context is created to have an effect on it. The last argument 0
        // keeps a value that is already in the environment.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Comes first because the device is made for the context that is current, and everything
        // after it is made from the device.
        context = gpu::HeadlessContext::create();
        device = gpu::Device::makeForCurrentContext();
        device->setValidation(true);
        queue = device->makeCommandQueue();
        library = device->makeDefaultLibrary();
        // The theme is built for the same pixel format as the target that draw() creates; the two
        // have to change together.
        theme = std::make_unique<ContourTheme>(device, library, gpu::PixelFormat::rgba16Float);
        fields = std::make_unique<SharedFieldBuilder>(device, library);
    }

    void TearDown() override
    {
        // Releases in the reverse order of SetUp, so each object goes while the device and the
        // context it was made from still exist.
        fields.reset();
        theme.reset();
        library.reset();
        queue.reset();
        device.reset();
        context.reset();
    }

    // Draws `block` once over a field the kernels built from it, with a
    // curve of `points` for math, and returns every channel of every pixel.
    std::vector<float> draw(Theme drawnTheme, SimulationUniforms block, const std::vector<MathCurvePoint>& points,
                            std::uint32_t claimedCount, float tintValue)
    {
        // The same 16 by 9 grid that blockFilledWith writes into the block; the resources and the
        // block have to agree on it.
        auto resources = fields->makeResources({16, 9});
        EXPECT_TRUE(resources.has_value());
        auto target = device->makeTexture(gpu::TextureDescriptor::texture2D(
            gpu::PixelFormat::rgba16Float, 64, 36, gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead));
        auto commandBuffer = queue->makeCommandBuffer();
        auto compute = commandBuffer->makeComputeCommandEncoder();
        // Encoded before the draw in the same command buffer, so the hostile values also go
        // through the field kernels, and the draw reads whatever field they produced.
        fields->encodeFieldPasses(*compute, *resources, block, nullptr, 0);
        compute->endEncoding();
        gpu::RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        pass.colorAttachment.loadAction = gpu::LoadAction::clear;
        // The target starts out finite, so a NaN or infinity read back must come from the draw and
        // not from old texture contents.
        pass.colorAttachment.clearColor = {0.0, 0.0, 0.0, 0.0};
        auto render = commandBuffer->makeRenderCommandEncoder(pass);
        render->setRenderPipelineState(theme->pipeline(drawnTheme));
        // Asked for only after the field passes are encoded, so that it names the field they leave
        // as current. The texture and buffer slots used from here on must match those the fragment
        // functions declare.
        render->setFragmentTexture(resources->currentField(), 0);
        render->setFragmentTexture(resources->windowInfluenceTexture, 1);
        const float size[2] = {64.0f, 36.0f};
        const float tint[4] = {tintValue, tintValue, tintValue, tintValue};
        render->setFragmentBytes(&block, sizeof block, 0);
        render->setFragmentBytes(size, sizeof size, 1);
        render->setFragmentBytes(tint, sizeof tint, 2);
        // Declared outside the branch so that the buffer lives until the GPU has finished. With no
        // points nothing is created or bound to slot 3, and the function has only the count in
        // slot 4 to go by.
        std::shared_ptr<gpu::Buffer> curve;
        if (!points.empty())
            curve = device->makeBuffer(points.data(), points.size() * sizeof(MathCurvePoint));
        if (curve)
            render->setFragmentBuffer(curve, 0, 3);
        const float domain[2] = {block.mathA, block.mathB}; // as hostile as the rest
        // Passed separately from the points, so a caller can claim more points than the buffer
        // holds.
        render->setFragmentBytes(&claimedCount, sizeof claimedCount, 4);
        render->setFragmentBytes(domain, sizeof domain, 5);
        // Three vertices with no vertex buffer bound: the pipeline's vertex function makes the
        // positions itself.
        render->drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
        render->endEncoding();
        commandBuffer->commit();
        // The pixels may only be read once the GPU is done; without the wait, getBytes could run
        // ahead of the draw.
        commandBuffer->waitUntilCompleted();

        // Four channels of two bytes per pixel, so a row takes 64 * 8 = 512 bytes, the stride
        // given to getBytes.
        std::vector<std::uint16_t> halves(64 * 36 * 4);
        target->getBytes(halves.data(), 64 * 8, gpu::Region::make2D(0, 0, 64, 36), 0);
        std::vector<float> values;
        // Widened to ordinary floats so that callers can use std::isfinite; NaN and infinity have
        // to survive this conversion for the test to see them.
        for (std::uint16_t half : halves)
            values.push_back(gpu::testing::halfToFloat(half));
        return values;
    }

    // Declared first, so that it is also the last member to be destroyed.
    std::unique_ptr<gpu::HeadlessContext> context;
    std::shared_ptr<gpu::Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::shared_ptr<gpu::Library> library;
    std::unique_ptr<ContourTheme> theme;
    std::unique_ptr<SharedFieldBuilder> fields;
};

// Every float of the block from the frame values on (the grid stays real so
// the kernels run), set to `value`.
SimulationUniforms blockFilledWith(float value)
{
    // What lies before `dt` keeps the values the block is created with; the loop below leaves it
    // alone.
    SimulationUniforms block;
    auto* bytes = reinterpret_cast<unsigned char*>(&block);
    // Writes raw four-byte slots instead of naming fields, so a field added between `dt` and the
    // end of the block is covered without a change here. A slot that is not a float gets the
    // float's bit pattern, for example 0x3f800000 for 1.0. The condition keeps the last write
    // within fieldBytes.
    for (std::size_t offset = offsetof(SimulationUniforms, dt); offset + 4 <= SimulationUniforms::fieldBytes;
         offset += 4)
        std::memcpy(bytes + offset, &value, 4);
    // Set after the loop, so the real grid stands whatever the loop wrote. It must stay equal to
    // the size draw() asks makeResources for.
    block.gridSize = {16, 9};
    return block;
}

TEST_F(ContourHostileValuesTest, NoSettingValueMakesAThemeWriteNaNOrInfinity)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A curve with a break, a point beyond the clamp and a count beyond the
    // buffer: the function must stop at the buffer's end.
    const std::vector<MathCurvePoint> points{{-1, 0}, {0, 1}, MathCurvePoint::separator(), {0.5f, -0.5f}, {8, 8}};
    // Each value strains the arithmetic in its own way. 1.0e30 is finite as a float but far above
    // the 65504 a half can hold, so it turns infinite in the target unless it is limited first.
    // Zero and -1 reach divisions, roots and logarithms. 3.0e-39 lies below the smallest normal
    // float, about 1.2e-38, so it may be flushed to zero, and even 2 divided by it overflows.
    for (float value : {nan, inf, -inf, 1.0e30f, -1.0e30f, 0.0f, -1.0f, 3.0e-39f}) {
        for (Theme drawnTheme : kFamily) {
            SCOPED_TRACE(std::string(rawValue(drawnTheme)) + " with every value " + std::to_string(value));
            // The tint takes the same value as the block, so the colour path is strained too. The
            // count claims 100000 points where the buffer holds 5.
            const auto pixels = draw(drawnTheme, blockFilledWith(value), points, 100000, value);
            // Counts channels rather than pixels, alpha included, and isfinite turns down NaN and
            // both infinities alike.
            const auto bad = std::count_if(pixels.begin(), pixels.end(), [](float v) { return !std::isfinite(v); });
            EXPECT_EQ(bad, 0);
        }
    }
    // And the math draw with no curve at all, as the renderer sends it for
    // a custom preset that is switched off.
    const auto none = draw(Theme::math, blockFilledWith(0.5f), {}, 0, 1.0f);
    // Ordinary values in the block and the tint here, so a failure points to the missing curve and
    // not to extreme input.
    EXPECT_EQ(std::count_if(none.begin(), none.end(), [](float v) { return !std::isfinite(v); }), 0);
}

} // namespace
} // namespace halcyonite
