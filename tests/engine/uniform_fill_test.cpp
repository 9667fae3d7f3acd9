// What the uniform block carries for each theme: the time, the cursor (real,
// centred or the autopilot's), the cursor force and line values per theme,
// every theme's parameters with enumerations as indices and switches as 1/0,
// the ASCII atlas, the weather budget, and zeros in every reserved field.

#include <gtest/gtest.h>

#include <QString>
#include <QVector2D>

#include <cstring>
#include <memory>

#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "engine/UniformFillRules.h"
#include "render/DisplayContext.h"
#include "settings/SettingsSnapshot.h"

namespace halcyonite {
namespace {

// The display most tests draw on. Its origin is away from zero, with a negative y, so that a
// mix-up of global and local coordinates shows, and its grid is a quarter of its size in each
// direction.
DisplayContext display1920()
{
    DisplayContext display;
    display.id = 2;
    display.frameGlobal = QRectF(1440.0, -180.0, 1920.0, 1080.0);
    display.gridSize = {480, 270};
    return display;
}

// Copies the settings into a new snapshot on every call. A test can go on changing its own
// settings afterwards without touching a frame it already made, and a reused fill is handed a
// separate snapshot object each time.
FrameContext frameWith(const SettingsSnapshot& settings, float time = 10.0f, float dt = 1.0f / 60.0f)
{
    FrameContext frame;
    frame.time = time;
    frame.dt = dt;
    frame.settings = std::make_shared<const SettingsSnapshot>(settings);
    return frame;
}

// Settings whose per-theme values can all be told apart.
SettingsSnapshot distinctSettings(Theme theme)
{
    SettingsSnapshot s;
    s.theme = theme;
    // These contour values also serve many other themes: damping 2.0, density 0.61 and width 0.77
    // recur in kThemeRows wherever a theme has no line values of its own.
    s.contour.cursorForce = 1.5f;
    s.contour.damping = 2.0f;
    s.contour.lineDensity = 0.61f;
    s.contour.lineWidth = 0.77f;
    s.smoke.softness = 0.8f;
    s.liquidGlass.cursorResponse = 1.9f;
    // Off, so that liquid glass loses its force under autopilot: its row expects 1.9 for the real
    // cursor and 0 for the autopilot.
    s.liquidGlass.autopilotAssist = false;
    s.tide.waveAmplitude = 2.0f;
    s.tide.shorelineDamping = 0.55f;
    s.tide.foamPersistence = 0.2f;
    s.magnetic.cursorMagnetism = 1.15f;
    s.glyph.motionInfluence = 0.8f;
    s.ascii.motionInfluence = 0.7f;
    s.pulse.cursorResponse = 1.34f;
    // Off, so that pulse follows the autopilot path here. The test for the centred pulse switches
    // it on itself.
    s.pulse.centerInAutopilot = false;
    s.net.cursorInfluence = 1.1f;
    s.math.thickness = 0.2f;
    // The list needs one element before the next line can write to index 0.
    s.helix.instances = {HelixInstance{}};
    // The helix line width is four times this value: 0.3 gives the 1.2 in its row, just as the
    // default of 0.22 gives 0.88 in the helix test.
    s.helix.instances[0].strandThickness = 0.3f;
    return s;
}

// What one theme is expected to send. The force has two columns because some themes drop it under
// autopilot, while damping and the line values are checked with the real cursor.
struct ThemeRow {
    Theme theme;
    float forceManual;
    float forceAutopilot;
    float damping;
    float lineDensity;
    float lineWidth;
};

// The force, damping and line values each theme sends for distinctSettings().
const ThemeRow kThemeRows[] = {
    {Theme::ticker, 0.0f, 0.0f, 2.0f, 0.61f, 0.77f},     {Theme::weather, 0.0f, 0.0f, 2.0f, 0.61f, 0.77f},
    {Theme::math, 0.0f, 0.0f, 2.6f, 1.0f, 0.4f},         {Theme::helix, 0.0f, 0.0f, 2.2f, 1.0f, 1.2f},
    {Theme::garden, 0.0f, 0.0f, 2.0f, 0.61f, 0.77f},     {Theme::space, 0.0f, 0.0f, 2.8f, 1.0f, 1.0f},
    {Theme::liquidGlass, 1.9f, 0.0f, 3.0f, 0.85f, 0.9f}, {Theme::tide, 2.4f, 2.4f, 3.82f, 0.981598f, 1.32f},
    {Theme::neon, 0.0f, 0.0f, 3.4f, 0.8f, 1.0f},         {Theme::contour, 1.5f, 0.0f, 2.0f, 0.61f, 0.77f},
    {Theme::smoke, 1.5f, 0.0f, 3.6f, 0.61f, 0.77f},      {Theme::magnetic, 1.15f, 1.15f, 2.0f, 0.61f, 0.77f},
    {Theme::glyphs, 0.8f, 0.8f, 2.0f, 0.61f, 0.77f},     {Theme::ascii, 0.7f, 0.7f, 2.0f, 0.61f, 0.77f},
    {Theme::pulse, 1.34f, 1.34f, 2.0f, 0.61f, 0.77f},    {Theme::net, 1.1f, 1.1f, 2.0f, 0.61f, 0.77f},
    {Theme::video, 0.0f, 0.0f, 2.0f, 0.61f, 0.77f},
};

TEST(UniformFill, EveryThemeSendsItsCursorForceAndLineValues)
{
    // Ties the table to the enumeration: a theme added without a row fails here instead of going
    // untested. The assertion stops the test, since a loop over an incomplete table would prove
    // little.
    ASSERT_EQ(std::size(kThemeRows), caseCount<Theme>());
    for (const ThemeRow& row : kThemeRows) {
        SCOPED_TRACE(std::string(rawValue(row.theme)));
        SettingsSnapshot settings = distinctSettings(row.theme);
        // One fill serves both halves of a row, so the autopilot result must not carry over the
        // force computed for the real cursor.
        UniformFill fill;
        const SimulationUniforms manual = fill.fill(frameWith(settings), display1920());
        EXPECT_NEAR(manual.cursorForce, row.forceManual, 1e-5f);
        EXPECT_NEAR(manual.damping, row.damping, 1e-5f);
        EXPECT_NEAR(manual.lineDensity, row.lineDensity, 1e-5f);
        EXPECT_NEAR(manual.lineWidth, row.lineWidth, 1e-5f);
        EXPECT_EQ(manual.autoPilotEnabled, 0u);

        // Contour, smoke and liquid glass fall to 0 under autopilot. Tide, magnetic, glyphs,
        // ascii, pulse and net keep their force, and the remaining themes have none in either
        // mode.
        settings.autoPilotEnabled = true;
        const SimulationUniforms autopilot = fill.fill(frameWith(settings), display1920());
        EXPECT_NEAR(autopilot.cursorForce, row.forceAutopilot, 1e-5f);
        EXPECT_EQ(autopilot.autoPilotEnabled, 1u);
    }
}

// Reduced motion sets a lower limit and does not replace the damping. Contour rises from 2 to 5
// but keeps 7. For smoke the softness of 0.8 gives 4.8, which the limit lifts to 5. Liquid glass
// and math keep the 3.0 and 2.6 they have in kThemeRows.
TEST(UniformFill, ReduceMotionDampsTheStirredThemesHarder)
{
    struct Row {
        Theme theme;
        float contourDamping;
        float damping;
    };
    const Row rows[] = {
        {Theme::smoke, 2.0f, 5.0f},   // max(softness x 6, 5)
        {Theme::tide, 2.0f, 4.6f},    // at least 4.6
        {Theme::contour, 2.0f, 5.0f}, // at least 5
        {Theme::contour, 7.0f, 7.0f}, {Theme::liquidGlass, 2.0f, 3.0f}, {Theme::math, 2.0f, 2.6f},
    };
    for (const Row& row : rows) {
        SettingsSnapshot settings = distinctSettings(row.theme);
        settings.reduceMotionEnabled = true;
        // Has to follow distinctSettings(), which sets this damping to 2.0. The row with 7.0 needs
        // its own value to show that a damping above the limit survives.
        settings.contour.damping = row.contourDamping;
        UniformFill fill;
        EXPECT_NEAR(fill.fill(frameWith(settings), display1920()).damping, row.damping, 1e-5f)
            << rawValue(row.theme) << " at contour damping " << row.contourDamping;
    }
}

TEST(UniformFill, TimeGridAndDisplayComeFromTheFrameAndTheDisplay)
{
    SettingsSnapshot settings = distinctSettings(Theme::contour);
    settings.masterIntensity = 0.42f;
    settings.lineBrightness = 1.7f;
    settings.autoPilotSpeed = 0.9f;
    UniformFill fill;
    // The values are compared exactly because the fill passes them on without arithmetic. The dt
    // differs from the default of frameWith(), so a fixed frame length would be noticed.
    const SimulationUniforms block = fill.fill(frameWith(settings, 10.0f, 0.02f), display1920());
    EXPECT_EQ(block.time, 10.0f);
    EXPECT_EQ(block.dt, 0.02f);
    EXPECT_EQ(block.gridSize.x, 480u);
    EXPECT_EQ(block.gridSize.y, 270u);
    EXPECT_EQ(block.displaySize.x, 1920.0f);
    EXPECT_EQ(block.displaySize.y, 1080.0f);
    EXPECT_EQ(block.masterIntensity, 0.42f);
    EXPECT_EQ(block.lineBrightness, 1.7f);
    EXPECT_EQ(block.autoPilotSpeed, 0.9f);
    // Both window fields are sent as zero, and reservedWords() lists them among the words that
    // must stay so for every theme.
    EXPECT_EQ(block.windowInfluenceEnabled, 0u);
    EXPECT_EQ(block.windowForce, 0.0f);

    // Tide does not get the frame's time as it is: a frame at 10 reaches the shader as 130, while
    // contour received 10 above.
    settings.theme = Theme::tide;
    EXPECT_EQ(fill.fill(frameWith(settings, 10.0f), display1920()).time, 130.0f);
}

TEST(UniformFill, RealCursorIsMadeRelativeToTheDisplaysTopLeftCorner)
{
    // The lookup gives the top left corner for a display id. Its y of -200 differs on purpose from
    // the -180 in display1920(), so the expected 300 shows that the lookup is used: 100 minus -200
    // is 300, where the frame's own corner would give 280. Any other id gets the point 0, 0.
    UniformFill fill([](std::uint32_t id) { return id == 2 ? QPointF(1440.0, -200.0) : QPointF(); });
    FrameContext frame = frameWith(distinctSettings(Theme::magnetic));
    frame.cursor.filteredPosition = QVector2D(1500.0f, 100.0f);
    frame.cursor.globalPosition = QVector2D(9999.0f, 9999.0f); // the raw position is not used
    frame.cursor.velocity = QVector2D(30.0f, -40.0f);
    frame.cursor.acceleration = QVector2D(5.0f, 6.0f);
    const SimulationUniforms block = fill.fill(frame, display1920());
    EXPECT_EQ(block.cursorPosition.x, 60.0f);
    EXPECT_EQ(block.cursorPosition.y, 300.0f);
    // Velocity and acceleration are differences, so moving the origin leaves them as they are.
    // Only the position has the corner subtracted.
    EXPECT_EQ(block.cursorVelocity.x, 30.0f);
    EXPECT_EQ(block.cursorVelocity.y, -40.0f);
    EXPECT_EQ(block.cursorAcceleration.x, 5.0f);
    EXPECT_EQ(block.cursorAcceleration.y, 6.0f);

    // A display the lookup does not know (the preview) keeps the cursor as it is.
    DisplayContext preview = display1920();
    preview.id = DisplayContext::previewDisplayID;
    // The corner returned for this id is 0, 0, so subtracting it changes nothing and x stays 1500.
    EXPECT_EQ(fill.fill(frame, preview).cursorPosition.x, 1500.0f);
}

// These two themes ignore both sources of a cursor. The frame carries a position off the centre
// and a velocity of 300 so that any leak from it shows, and the autopilot run shows that the path
// does not get through either.
TEST(UniformFill, WeatherAndNeonCentreTheCursorWithoutForceEvenUnderAutopilot)
{
    for (const Theme theme : {Theme::weather, Theme::neon}) {
        for (const bool autopilot : {false, true}) {
            SCOPED_TRACE(testing::Message() << rawValue(theme) << (autopilot ? " autopilot" : ""));
            SettingsSnapshot settings = distinctSettings(theme);
            settings.autoPilotEnabled = autopilot;
            FrameContext frame = frameWith(settings);
            frame.cursor.filteredPosition = QVector2D(10.0f, 20.0f);
            frame.cursor.velocity = QVector2D(300.0f, 0.0f);
            UniformFill fill;
            const SimulationUniforms block = fill.fill(frame, display1920());
            // Half of 1920 and half of 1080, in the display's own coordinates. The display's
            // global origin plays no part.
            EXPECT_EQ(block.cursorPosition.x, 960.0f);
            EXPECT_EQ(block.cursorPosition.y, 540.0f);
            EXPECT_EQ(block.cursorVelocity.x, 0.0f);
            EXPECT_EQ(block.cursorAcceleration.x, 0.0f);
            EXPECT_EQ(block.cursorForce, 0.0f);
        }
    }
}

TEST(UniformFill, PulseCentredInAutopilotKeepsItsForce)
{
    SettingsSnapshot settings = distinctSettings(Theme::pulse);
    settings.autoPilotEnabled = true;
    // Overrides the false set by distinctSettings(). Without it pulse would follow the path and
    // the position checks would fail.
    settings.pulse.centerInAutopilot = true;
    UniformFill fill;
    const SimulationUniforms block = fill.fill(frameWith(settings), display1920());
    EXPECT_EQ(block.cursorPosition.x, 960.0f);
    EXPECT_EQ(block.cursorPosition.y, 540.0f);
    EXPECT_EQ(block.cursorVelocity.y, 0.0f);
    // Centring alone does not remove the force: pulse still sends its cursor response of 1.34,
    // where weather and neon send 0 from the same central position.
    EXPECT_NEAR(block.cursorForce, 1.34f, 1e-6f);
}

TEST(UniformFill, AutopilotCursorFollowsThePathWithDerivativesOverAtLeastAHundredTwentiethOfASecond)
{
    SettingsSnapshot settings = distinctSettings(Theme::contour);
    settings.autoPilotEnabled = true;
    settings.autoPilotSpeed = 0.5f;
    // One dt on each side of the limit. With 0.001 the step is raised to 1/120, about 0.00833, and
    // 0.05 is used as it is. Dividing by a very short frame would magnify rounding noise in the
    // derivatives.
    for (const float dt : {0.001f, 0.05f}) {
        SCOPED_TRACE(dt);
        const float h = std::max(dt, 1.0f / 120.0f);
        UniformFill fill;
        FrameContext frame = frameWith(settings, 10.0f, dt);
        frame.cursor.filteredPosition = QVector2D(5.0f, 5.0f); // ignored under autopilot
        const SimulationUniforms block = fill.fill(frame, display1920());

        // Three points on the path, one step apart and going backwards in time. The first two give
        // the velocity now, the last two the velocity one step earlier, and the difference of
        // those velocities over the step is the acceleration. The fill needs no stored history for
        // this, so even its first frame has full derivatives.
        const AutopilotPoint p0 = autopilotCursorPoint(10.0f, 0.5f);
        const AutopilotPoint p1 = autopilotCursorPoint(10.0f - h, 0.5f);
        const AutopilotPoint p2 = autopilotCursorPoint(10.0f - 2.0f * h, 0.5f);
        EXPECT_NEAR(block.cursorPosition.x, p0.x * 1920.0f, 1e-3f);
        EXPECT_NEAR(block.cursorPosition.y, p0.y * 1080.0f, 1e-3f);
        // The positions are scaled to pixels before the subtraction, so the velocity is in pixels
        // per second and comparable with that of a real cursor.
        const float vx0 = (p0.x * 1920.0f - p1.x * 1920.0f) / h;
        const float vx1 = (p1.x * 1920.0f - p2.x * 1920.0f) / h;
        // Dividing by the step enlarges float rounding, so an absolute allowance is added to the
        // relative one. Near x 698 neighbouring floats lie about 0.00006 apart. With a step of
        // 1/120 that becomes about 0.007 in the velocity and about 0.9 in the acceleration, hence
        // 0.01 here and 1.0 below.
        EXPECT_NEAR(block.cursorVelocity.x, vx0, std::fabs(vx0) * 1e-4f + 1e-2f);
        EXPECT_NEAR(block.cursorAcceleration.x, (vx0 - vx1) / h, std::fabs((vx0 - vx1) / h) * 1e-3f + 1.0f);
    }

    // The path moves with time.
    UniformFill fill;
    const SimulationUniforms early = fill.fill(frameWith(settings, 10.0f), display1920());
    const SimulationUniforms later = fill.fill(frameWith(settings, 14.0f), display1920());
    // The distance over both axes is used because one coordinate alone may happen to return near
    // its old value. Twenty pixels in four seconds rules out a path that stands still.
    EXPECT_GT(
        std::hypot(later.cursorPosition.x - early.cursorPosition.x, later.cursorPosition.y - early.cursorPosition.y),
        20.0f);
}

// The numbers are positions in the enumerations, so reordering cases there changes what the
// shaders receive. The values chosen are mostly not the first of their kind, so that a field left
// at zero is noticed.
TEST(UniformFill, EnumerationsTravelAsIndicesAndSwitchesAsOneOrZero)
{
    // Contour is drawn, yet settings of other themes are checked: the indices and switches are
    // sent whichever theme is active, apart from the image sizing treated further down.
    SettingsSnapshot s = distinctSettings(Theme::contour);
    s.glyphItemSource = GlyphItemSource::letter;
    s.liquidGlass.lensShape = LiquidGlassLensShape::hexagon;
    s.liquidGlass.clearTintMode = LiquidGlassClearTintMode::tinted;
    s.liquidGlass.imageSizing = LiquidGlassImageSizing::fit;
    s.net.shape = NetHoleShape::spider;
    s.math.preset = MathFunctionPreset::lissajous;
    s.neon.wireStyle = NeonWireStyle::lattice;
    s.magnetic.mode = MagneticMode::realWorld;
    s.ascii.mode = AsciiContentMode::image;
    s.ascii.imageSizing = AsciiImageSizingMode::original;
    // The image flag follows the path in the settings. No image metrics are handed to the fill
    // here and asciiHasImage is still 1, while liquid glass, which was given no path, reports 0.
    s.ascii.imagePath = QStringLiteral("/home/someone/picture.png");
    s.glyph.lookAtEnabled = false;
    s.glyph.scaleEnabled = true;
    s.tide.breathingSync = true;
    s.weather.lightningEnabled = true;
    s.weather.rain.splashEnabled = true;
    UniformFill fill;
    SimulationUniforms b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.glyphSourceMode, 3u);
    EXPECT_EQ(b.liquidGlassLensShape, 2u);
    EXPECT_EQ(b.liquidGlassClearTintMode, 1u);
    EXPECT_EQ(b.netHoleShape, 3u);
    EXPECT_EQ(b.mathPreset, 4u);
    EXPECT_EQ(b.neonWireStyle, 2u);
    EXPECT_EQ(b.magneticMode, 1u);
    EXPECT_EQ(b.asciiModeImage, 1u);
    EXPECT_EQ(b.asciiHasImage, 1u);
    EXPECT_EQ(b.liquidGlassHasImage, 0u);
    EXPECT_EQ(b.glyphLookAtEnabled, 0u);
    EXPECT_EQ(b.glyphScaleEnabled, 1u);
    EXPECT_EQ(b.tideBreathingSync, 1u);
    EXPECT_EQ(b.weatherLightningEnabled, 1u);
    EXPECT_EQ(b.weatherRainSplashEnabled, 1.0f); // the one switch sent as a float
    // Image sizing only while its own theme is drawn.
    EXPECT_EQ(b.asciiImageSizingMode, 0u);
    // The settings ask for fit, which is index 1, so this 0 comes from the theme being contour and
    // not from the setting.
    EXPECT_EQ(b.liquidGlassImageSizingMode, 0u);

    s.theme = Theme::ascii;
    // Now that ascii is drawn, the same setting arrives as index 2.
    EXPECT_EQ(fill.fill(frameWith(s), display1920()).asciiImageSizingMode, 2u);
    s.theme = Theme::liquidGlass;
    EXPECT_EQ(fill.fill(frameWith(s), display1920()).liquidGlassImageSizingMode, 1u);
    // Turns two of the values back to check the other side, since a field fixed at 1 would have
    // passed the checks above.
    s.magnetic.mode = MagneticMode::classic;
    s.weather.rain.splashEnabled = false;
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.magneticMode, 0u);
    EXPECT_EQ(b.weatherRainSplashEnabled, 0.0f);
}

TEST(UniformFill, EveryThemesParametersTravelWhateverTheTheme)
{
    // Video is the active theme and owns none of the parameters below, so a fill that copied the
    // active theme's group alone would fail here.
    SettingsSnapshot s = distinctSettings(Theme::video);
    s.net.color = {0.1f, 0.2f, 0.3f};
    s.magnetic.filamentColor = {0.4f, 0.5f, 0.6f, 0.7f};
    s.space.starColor = {0.9f, 0.8f, 0.7f};
    // The settings hold positions as two separate numbers and the block holds them as one vector.
    // Different values for x and y reveal swapped lanes. The position of the sun is tested in the
    // same way.
    s.space.blackHolePositionX = 0.3f;
    s.space.blackHolePositionY = 0.6f;
    s.weather.fog.color = {0.11f, 0.22f, 0.33f};
    s.weather.sun.positionX = 0.25f;
    s.weather.sun.positionY = 0.75f;
    s.weather.sharedWindSpeed = 3.5f;
    s.smoke.glow = 0.33f;
    s.glyph.neighborRadius = 0.44f;
    s.ascii.focusRadius = 0.55f;
    s.liquidGlass.blur = 0.66f;
    s.pulse.fill = 0.12f;
    s.math.rotation = 1.25f;
    s.tide.moonPull = 0.9f;
    s.neon.glowIntensity = 0.31f;
    s.helix.distanceToCamera = 0.8f;
    UniformFill fill;
    const SimulationUniforms b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.netColor.x, 0.1f);
    EXPECT_EQ(b.netColor.z, 0.3f);
    // The filament colour has a real fourth component, unlike the three-component colours, whose
    // fourth lane must stay zero.
    EXPECT_EQ(b.magneticFilamentColor.w, 0.7f);
    EXPECT_EQ(b.spaceStarColor.y, 0.8f);
    EXPECT_EQ(b.spaceBlackHolePosition.x, 0.3f);
    EXPECT_EQ(b.spaceBlackHolePosition.y, 0.6f);
    EXPECT_EQ(b.weatherFogColor.z, 0.33f);
    EXPECT_EQ(b.weatherSunPosition.x, 0.25f);
    EXPECT_EQ(b.weatherSunPosition.y, 0.75f);
    EXPECT_EQ(b.weatherSharedWindSpeed, 3.5f);
    EXPECT_EQ(b.smokeGlow, 0.33f);
    EXPECT_EQ(b.glyphNeighborRadius, 0.44f);
    EXPECT_EQ(b.asciiFocusRadius, 0.55f);
    EXPECT_EQ(b.liquidGlassBlur, 0.66f);
    EXPECT_EQ(b.pulseFill, 0.12f);
    EXPECT_EQ(b.mathRotation, 1.25f);
    EXPECT_EQ(b.tideMoonPull, 0.9f);
    EXPECT_EQ(b.neonGlowIntensity, 0.31f);
    // The settings call this distanceToCamera and the block helixCameraDistance, so a search for
    // one name does not find the other.
    EXPECT_EQ(b.helixCameraDistance, 0.8f);
}

TEST(UniformFill, HelixUsesTheFirstInstanceOrTheDefaultHelix)
{
    SettingsSnapshot s = distinctSettings(Theme::helix);
    HelixInstance first;
    first.radius = 0.5f;
    first.pitch = 3.3f;
    first.rotation = 0.25f;
    first.strandColorR = 0.1f;
    first.strandColorG = 0.2f;
    first.strandColorB = 0.3f;
    HelixInstance second;
    // The second instance differs in its radius, so 0.5 in the block proves that the first one was
    // taken and not the last.
    second.radius = 0.9f;
    s.helix.instances = {first, second};
    UniformFill fill;
    SimulationUniforms b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.helixRadius, 0.5f);
    EXPECT_EQ(b.helixPitch, 3.3f);
    EXPECT_EQ(b.helixRotation, 0.25f);
    EXPECT_EQ(b.helixStrandColor.x, 0.1f);
    EXPECT_EQ(b.helixStrandColor.z, 0.3f);

    // An empty list is valid input. The fill must not read element 0 then but send a complete
    // default helix, whose values are written out below so that a change to any of them is
    // noticed.
    s.helix.instances.clear();
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.helixRadius, 0.3f);
    EXPECT_EQ(b.helixPitch, 2.8f);
    EXPECT_EQ(b.helixStrandThickness, 0.22f);
    EXPECT_EQ(b.helixTwistSpeed, 0.8f);
    EXPECT_EQ(b.helixPhaseOffset, 0.0f);
    EXPECT_EQ(b.helixDepthShading, 1.2f);
    EXPECT_EQ(b.helixWobble, 0.03f);
    EXPECT_EQ(b.helixRotation, 1.0f);
    EXPECT_EQ(b.helixStrandColor.x, 0.38f);
    EXPECT_EQ(b.helixStrandColor.y, 0.84f);
    EXPECT_EQ(b.helixStrandColor.z, 0.98f);
    // The line width follows the default thickness too: four times 0.22 is 0.88.
    EXPECT_EQ(b.lineWidth, 0.88f);
    // The position stays zero with an empty list, and reservedWords() requires the same of all
    // four of its lanes when an instance is present.
    EXPECT_EQ(b.helixInstancePosition.x, 0.0f);
}

// The shaders get no separate switch for these motions in the checks here: turning one off shows
// up as a speed of zero while the setting keeps its number, so 0.7 comes back once the camera
// autopilot is on again.
TEST(UniformFill, SwitchedOffMotionReachesTheShadersAsZero)
{
    SettingsSnapshot s = distinctSettings(Theme::space);
    s.space.cameraAutopilotEnabled = false;
    s.space.infallSpeed = 0.7f;
    s.space.cameraMovesIntoStars = true;
    s.neon.floatingEnabled = false;
    s.neon.floatingSpeed = 0.4f;
    // Rotation stays on as the counterpart to floating: its speed and amount must arrive unchanged
    // while floating next to it is zeroed.
    s.neon.rotationEnabled = true;
    s.neon.rotationSpeed = 0.3f;
    s.neon.rotationAmount = 0.1f;
    UniformFill fill;
    SimulationUniforms b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.spaceInfallSpeed, 0.0f);
    // The direction is a sign, -1 when the camera moves into the stars and 1 otherwise. It is sent
    // even while the speed is zero.
    EXPECT_EQ(b.spaceInfallDirection, -1.0f);
    EXPECT_EQ(b.neonFloatingSpeed, 0.0f);
    EXPECT_EQ(b.neonFloatingAmplitude, 0.0f);
    EXPECT_EQ(b.neonRotationSpeed, 0.3f);
    EXPECT_EQ(b.neonRotationAmount, 0.1f);

    // Both space switches are flipped together on the same fill, which also shows that the zero
    // speed sent before is not kept.
    s.space.cameraAutopilotEnabled = true;
    s.space.cameraMovesIntoStars = false;
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.spaceInfallSpeed, 0.7f);
    EXPECT_EQ(b.spaceInfallDirection, 1.0f);
}

// The steps share one fill and depend on their order, because the last ones check what the cache
// still holds from the ascii frames before them.
TEST(UniformFill, AsciiAtlasIsSizedFromTheCharsetOnlyInTheAsciiTheme)
{
    SettingsSnapshot s = distinctSettings(Theme::ascii);
    s.ascii.charsetMode = AsciiCharsetMode::custom;
    s.ascii.charset = QStringLiteral("aab c");
    UniformFill fill;
    SimulationUniforms b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.asciiGlyphCount, 4u);
    // Fewer than eight glyphs fill a single row, so the columns shrink to the glyph count of 4.
    EXPECT_EQ(b.asciiAtlasColumns, 4u);
    EXPECT_EQ(b.asciiAtlasRows, 1u);
    // The cache keeps the charset text along with its count, so the two must change together when
    // the charset does.
    EXPECT_EQ(fill.cachedAsciiCharset(), QStringLiteral("aab c"));

    // No glyph left: the atlas draws the ten fallback characters, and so the
    // block describes them.
    s.ascii.charset = QStringLiteral("\n\n");
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.asciiGlyphCount, 10u);
    EXPECT_EQ(b.asciiAtlasColumns, 8u);
    EXPECT_EQ(b.asciiAtlasRows, 2u);
    EXPECT_EQ(fill.cachedAsciiGlyphCount(), 10u);

    // Twenty glyphs at eight to a row need 8, 8 and 4 cells, which makes three rows.
    s.ascii.charset = QStringLiteral("abcdefghijklmnopqrst");
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.asciiGlyphCount, 20u);
    EXPECT_EQ(b.asciiAtlasColumns, 8u);
    EXPECT_EQ(b.asciiAtlasRows, 3u);

    // The preset, not the custom text, while the mode is optimised.
    s.ascii.charsetMode = AsciiCharsetMode::optimized;
    // The custom text with its 20 letters is still in the settings, so the count of 43 shows that
    // the mode decides which of the two is used.
    s.ascii.charsetPreset = AsciiCharsetPreset::detailed;
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.asciiGlyphCount, 43u);
    EXPECT_EQ(b.asciiAtlasRows, 6u);

    // Another theme: a one-glyph atlas, levels at rest, the cache untouched.
    s.theme = Theme::contour;
    // The metrics are passed in on purpose while contour is drawn. The zero size and the levels 0,
    // 1 and 1 below must come from the theme check and not from metrics that were absent.
    ThemeImageMetrics images;
    images.asciiImageSize = {640.0f, 480.0f};
    images.asciiImageLevels = {0.1f, 0.9f, 1.4f, 0.0f};
    b = fill.fill(frameWith(s), display1920(), images);
    EXPECT_EQ(b.asciiGlyphCount, 1u);
    EXPECT_EQ(b.asciiAtlasColumns, 1u);
    EXPECT_EQ(b.asciiAtlasRows, 1u);
    EXPECT_EQ(b.asciiImageSize.x, 0.0f);
    EXPECT_EQ(b.asciiImageLevels.x, 0.0f);
    EXPECT_EQ(b.asciiImageLevels.y, 1.0f);
    EXPECT_EQ(b.asciiImageLevels.z, 1.0f);
    // The 43 is left from the last ascii frame. The count of 1 sent for contour does not overwrite
    // it.
    EXPECT_EQ(fill.cachedAsciiGlyphCount(), 43u);

    // The same metrics with ascii drawn again now reach the block, so the theme is the one thing
    // that held them back.
    s.theme = Theme::ascii;
    b = fill.fill(frameWith(s), display1920(), images);
    EXPECT_EQ(b.asciiImageSize.x, 640.0f);
    EXPECT_EQ(b.asciiImageLevels.x, 0.1f);
    EXPECT_EQ(b.asciiImageLevels.z, 1.4f);
}

// The same metrics go into both calls and the theme alone changes, from liquid glass to net, which
// turns the height from 768 into 0.
TEST(UniformFill, LiquidGlassImageSizeTravelsOnlyWithItsTheme)
{
    ThemeImageMetrics images;
    images.liquidGlassImageSize = {1024.0f, 768.0f};
    SettingsSnapshot s = distinctSettings(Theme::liquidGlass);
    UniformFill fill;
    EXPECT_EQ(fill.fill(frameWith(s), display1920(), images).liquidGlassImageSize.y, 768.0f);
    s.theme = Theme::net;
    EXPECT_EQ(fill.fill(frameWith(s), display1920(), images).liquidGlassImageSize.y, 0.0f);
}

TEST(UniformFill, WeatherBudgetOnlyInTheWeatherTheme)
{
    SettingsSnapshot s = distinctSettings(Theme::weather);
    s.weather.rainEnabled = true;
    s.weather.rain.rate = 1.0f;
    s.weather.snowEnabled = true;
    s.weather.snow.rate = 0.0f;
    UniformFill fill;
    SimulationUniforms b = fill.fill(frameWith(s), display1920());
    // The counts match the light rain and the zero snowfall in the tests of weatherParticleBudget,
    // which ties the block to that function.
    EXPECT_EQ(b.weatherRainCount, 83u);
    EXPECT_EQ(b.weatherSnowCount, 61u);
    EXPECT_EQ(b.weatherRainEnabled, 1u);
    EXPECT_EQ(b.weatherSnowEnabled, 1u);

    // With both switches off the counts drop to 0, but the line and the band are still computed
    // from the drop thickness. A thickness of 2 reaches 2.9 points, which gives a line at about
    // 0.99731 and a band of about 0.0543.
    s.weather.rainEnabled = false;
    s.weather.snowEnabled = false;
    s.weather.rain.dropThickness = 2.0f;
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.weatherRainCount, 0u);
    EXPECT_EQ(b.weatherSnowCount, 0u);
    EXPECT_NEAR(b.weatherBottomCollisionY, 1.0f - 2.9f / 1080.0f, 1e-6f);
    EXPECT_NEAR(b.weatherBottomBandHeight, 2.9f / 1080.0f * 0.85f + 0.052f, 1e-6f);

    s.theme = Theme::contour;
    s.weather.rainEnabled = true;
    // Heavy rain would give 640 drops in the weather theme, so the 0 below is the work of the
    // theme check.
    s.weather.rain.rate = 4.0f;
    b = fill.fill(frameWith(s), display1920());
    EXPECT_EQ(b.weatherRainCount, 0u);
    EXPECT_EQ(b.weatherSnowCount, 0u);
    // Outside the weather theme the line and the band take fixed resting values, although the
    // thickness of 2 is still set.
    EXPECT_EQ(b.weatherBottomCollisionY, 0.9985f);
    EXPECT_EQ(b.weatherBottomBandHeight, 0.052f);
    EXPECT_EQ(b.weatherRainRate, 4.0f); // the parameters themselves still travel
}

// Bytes of the block that carry no value: named spares and paddings, the
// gaps between fields, the fourth lane of every three-component field and
// the tail that pads the block to 1440 bytes.
std::vector<std::pair<const char*, std::size_t>> reservedWords()
{
    std::vector<std::pair<const char*, std::size_t>> words;
// Turns the field into both its printed name and its offset, so the two cannot drift apart. Both
// macros are undefined again before the function ends.
#define RESERVED(field) words.emplace_back(#field, offsetof(SimulationUniforms, field))
#define RESERVED_AT(name, offset) words.emplace_back(name, offset)
    RESERVED(windowForce);
    RESERVED(windowInfluenceEnabled);
    RESERVED(magneticWindowCoupling);
    RESERVED(asciiPadding0);
    RESERVED(liquidGlassLensPadding0);
    RESERVED(pulseWindowResponse);
    RESERVED(netPadding0);
    RESERVED(netPadding1);
    RESERVED(netPadding2);
    RESERVED(netColorPadding);
    RESERVED(mathPadding0);
    RESERVED(mathPadding1);
    RESERVED(mathPadding2);
    RESERVED_AT("mathPadding3.x", offsetof(SimulationUniforms, mathPadding3));
    // A field of two words needs two entries, since the check reads four bytes at each offset. The
    // second word starts 4 bytes after the first.
    RESERVED_AT("mathPadding3.y", offsetof(SimulationUniforms, mathPadding3) + 4);
    RESERVED(helixPadding3);
    RESERVED(helixPadding1);
    RESERVED(helixPadding2);
    RESERVED(tidePadding0);
    RESERVED(tidePadding1);
    RESERVED(tidePadding2);
    RESERVED(neonPadding0);
    RESERVED(neonPadding1);
    RESERVED(weatherPadding0);
    RESERVED(weatherPadding1);
    RESERVED(weatherPadding2);
    RESERVED(weatherFogPadding0);
    RESERVED(weatherPadding3);
    RESERVED(weatherPadding4);
    RESERVED(weatherPadding5);
    RESERVED(weatherPadding6);
    RESERVED(weatherPadding7);
    RESERVED(weatherPadding8);
    RESERVED(weatherPadding9);
    RESERVED(weatherPadding10);
    RESERVED(spacePadding0);
    RESERVED(spacePadding1);
    RESERVED(neonMotionPadding);
    // Each of these three fields spans 16 bytes, so the lanes lie at 0, 4, 8 and 12.
    for (std::size_t lane = 0; lane < 16; lane += 4) {
        RESERVED_AT("helixPadding0", offsetof(SimulationUniforms, helixPadding0) + lane);
        RESERVED_AT("helixInstancePosition", offsetof(SimulationUniforms, helixInstancePosition) + lane);
        RESERVED_AT("helixPadding4", offsetof(SimulationUniforms, helixPadding4) + lane);
    }
    for (const std::size_t slot :
         {offsetof(SimulationUniforms, asciiImageLevels), offsetof(SimulationUniforms, netColor),
          offsetof(SimulationUniforms, helixStrandColor), offsetof(SimulationUniforms, weatherFogColor),
          offsetof(SimulationUniforms, weatherSunColor), offsetof(SimulationUniforms, spaceStarColor),
          offsetof(SimulationUniforms, spaceCloudColor)})
        RESERVED_AT("zero lane", slot + 12);
    // Gaps have no field name that offsetof could use, so they are listed as plain numbers. They
    // do not move along when a field is added, removed or resized. The last two, 1432 and 1436,
    // are the tail that ends at byte 1440.
    for (const std::size_t gap : {68,  156, 316,  328,  332,  452,  668,  716,  756,  760,  764,  788,
                                  792, 796, 1080, 1084, 1112, 1116, 1228, 1348, 1352, 1356, 1432, 1436})
        RESERVED_AT("gap", gap);
#undef RESERVED
#undef RESERVED_AT
    return words;
}

TEST(UniformFill, ReservedFieldsAreZeroForEveryTheme)
{
    const auto reserved = reservedWords();
    // Guards the list itself: an entry lost or doubled in an edit changes the total and stops the
    // test before the loop. A deliberate change of the layout needs this number updated as well.
    ASSERT_EQ(reserved.size(), 81u);
    for (const Theme theme : allCases<Theme>()) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        SettingsSnapshot s = distinctSettings(theme);
        // Pulse is the one theme run under autopilot here, so the loop covers both modes of the
        // cursor without doubling the runs.
        s.autoPilotEnabled = theme == Theme::pulse;
        // Adds snow to whatever the settings already hold, so that in the weather theme the words
        // next to the paddings carry a flake count.
        s.weather.snowEnabled = true;
        ThemeImageMetrics images;
        images.asciiImageLevels = {0.1f, 0.9f, 1.4f, 7.0f}; // a stray fourth lane must not travel
        UniformFill fill;
        const SimulationUniforms block = fill.fill(frameWith(s), display1920(), images);
        // The block is read as raw bytes because the gaps cannot be reached through a member. C++
        // permits looking at an object through unsigned char, and memcpy then moves the four bytes
        // into an integer without an aliasing problem.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
        for (const auto& [name, offset] : reserved) {
            std::uint32_t word = 0;
            std::memcpy(&word, bytes + offset, 4);
            // Comparing the bits is stricter than comparing floats: a negative zero equals 0.0f
            // but has its sign bit set and would fail here.
            EXPECT_EQ(word, 0u) << name << " at " << offset;
        }
    }
}

// The fill keeps what it copied from a snapshot for the next frame of that
// snapshot: a fill used frame after frame must give, byte for byte, what a
// new fill gives, whatever changed in between.
TEST(UniformFill, AFillUsedAgainGivesWhatANewFillGives)
{
    // Differs from display1920() in id, origin, size and grid, so anything kept from the other
    // display shows up in the comparison.
    DisplayContext small;
    small.id = 3;
    small.frameGlobal = QRectF(0.0, 0.0, 800.0, 600.0);
    small.gridSize = {200, 150};
    // Returns one shared snapshot that several steps can hold. frameWith() would not do here,
    // because it makes a new snapshot for every frame and the case of an unchanged one would not
    // come up.
    const auto snapshot = [](Theme theme, bool autopilot) {
        SettingsSnapshot s = distinctSettings(theme);
        s.autoPilotEnabled = autopilot;
        return std::make_shared<const SettingsSnapshot>(s);
    };
    const auto contour = snapshot(Theme::contour, false);
    const auto weather = snapshot(Theme::weather, false);
    const auto ascii = snapshot(Theme::ascii, true);
    // One frame of the sequence. The display is a pointer to a local variable, so both displays
    // have to outlive the array of steps.
    struct Step {
        const char* what;
        std::shared_ptr<const SettingsSnapshot> settings;
        float time;
        QVector2D cursor;
        const DisplayContext* display;
    };
    const DisplayContext large = display1920();
    // The order matters, because each step differs from the one before in a chosen way: the cursor
    // and time, then the display, then the theme, then a return to an earlier snapshot. The step
    // without a snapshot comes last, after an autopilot frame, so that leftover settings would be
    // noticed.
    const Step steps[] = {
        {"first frame", contour, 1.0f, {10.0, 20.0}, &large},
        {"same snapshot, later frame, cursor moved", contour, 1.5f, {300.0, 40.0}, &large},
        {"same snapshot, another display", contour, 1.5f, {300.0, 40.0}, &small},
        {"another theme's snapshot", weather, 2.0f, {5.0, 5.0}, &small},
        {"back to the first snapshot", contour, 2.5f, {70.0, 90.0}, &large},
        {"autopilot snapshot", ascii, 3.0f, {0.0, 0.0}, &large},
        {"no snapshot at all", nullptr, 3.5f, {1.0, 2.0}, &small},
    };
    // Lives across all steps and so collects whatever the fill keeps between frames.
    UniformFill reused;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        FrameContext frame;
        frame.time = step.time;
        frame.dt = 1.0f / 60.0f;
        // Null in the last step. The fill has to accept that, and the reused fill must then agree
        // with one that has never seen any settings.
        frame.settings = step.settings;
        frame.cursor.filteredPosition = step.cursor;
        // The velocity is derived from the time, so it changes whenever the time does and a stale
        // one would be found.
        frame.cursor.velocity = QVector2D(step.time, -step.time);
        const SimulationUniforms again = reused.fill(frame, *step.display);
        // A temporary fill that has seen no earlier frame serves as the reference, so this test
        // needs no expected numbers of its own.
        const SimulationUniforms fresh = UniformFill().fill(frame, *step.display);
        // Covers the whole block including paddings and gaps, so those bytes have to be set the
        // same way on every path through the fill.
        EXPECT_EQ(std::memcmp(&again, &fresh, sizeof(SimulationUniforms)), 0);
        // Adds nothing to the byte comparison in strictness, but prints actual values when a step
        // fails, where memcmp reports just a nonzero result.
        EXPECT_EQ(again.time, fresh.time);
        EXPECT_EQ(again.cursorPosition.x, fresh.cursorPosition.x);
    }
}

} // namespace
} // namespace halcyonite
