#include "engine/UniformFill.h"

#include <algorithm>
#include <array>

#include "engine/FrameContext.h"
#include "engine/UniformFillRules.h"
#include "render/DisplayContext.h"
#include "settings/SettingsSnapshot.h"
#include "themes/AsciiCharset.h"

namespace halcyonite {

namespace {

std::uint32_t flag(bool value)
{
    return value ? 1u : 0u;
}

template <typename E>
std::uint32_t indexOf(E value)
{
    return static_cast<std::uint32_t>(caseIndex(value));
}

UniformFloat3 slot(const RGBColor& color)
{
    return {color.red, color.green, color.blue, 0.0f};
}

UniformFloat2 scaled(AutopilotPoint point, float width, float height)
{
    return {point.x * width, point.y * height};
}

struct CursorInputs {
    UniformFloat2 position;
    UniformFloat2 velocity;
    UniformFloat2 acceleration;
};

// The autopilot cursor and its first two derivatives, by finite differences
// over a step of at least 1/120 s so a tiny frame step cannot blow them up.
CursorInputs autopilotCursor(float time, float dt, float speed, float width, float height)
{
    const float h = std::max(dt, 1.0f / 120.0f);
    const UniformFloat2 q0 = scaled(autopilotCursorPoint(time, speed), width, height);
    const UniformFloat2 q1 = scaled(autopilotCursorPoint(time - h, speed), width, height);
    const UniformFloat2 q2 = scaled(autopilotCursorPoint(time - 2.0f * h, speed), width, height);
    const UniformFloat2 vel0{(q0.x - q1.x) / h, (q0.y - q1.y) / h};
    const UniformFloat2 vel1{(q1.x - q2.x) / h, (q1.y - q2.y) / h};
    return {q0, vel0, {(vel0.x - vel1.x) / h, (vel0.y - vel1.y) / h}};
}

// How hard the cursor pushes the field, per theme, without and with autopilot.
struct CursorForceRule {
    FluidTheme theme;
    float (*manual)(const SettingsSnapshot&);
    float (*autopilot)(const SettingsSnapshot&);
};

float liquidGlassAssist(const SettingsSnapshot& s)
{
    return s.liquidGlass.autopilotAssist ? s.liquidGlass.cursorResponse : 0.0f;
}
float tideForce(const SettingsSnapshot& s)
{
    return s.contour.cursorForce * (0.7f * s.tide.waveAmplitude + 0.2f);
}
float noForce(const SettingsSnapshot&)
{
    return 0.0f;
}

constexpr std::array kCursorForceRules{
    CursorForceRule{FluidTheme::liquidGlass, [](const SettingsSnapshot& s) { return s.liquidGlass.cursorResponse; },
                    liquidGlassAssist},
    CursorForceRule{FluidTheme::tide, tideForce, tideForce},
    CursorForceRule{FluidTheme::contour, [](const SettingsSnapshot& s) { return s.contour.cursorForce; }, noForce},
    CursorForceRule{FluidTheme::smoke, [](const SettingsSnapshot& s) { return s.contour.cursorForce; }, noForce},
    CursorForceRule{FluidTheme::magnetic, [](const SettingsSnapshot& s) { return s.magnetic.cursorMagnetism; },
                    [](const SettingsSnapshot& s) { return s.magnetic.cursorMagnetism; }},
    CursorForceRule{FluidTheme::glyphs, [](const SettingsSnapshot& s) { return s.glyph.motionInfluence; },
                    [](const SettingsSnapshot& s) { return s.glyph.motionInfluence; }},
    CursorForceRule{FluidTheme::ascii, [](const SettingsSnapshot& s) { return s.ascii.motionInfluence; },
                    [](const SettingsSnapshot& s) { return s.ascii.motionInfluence; }},
    CursorForceRule{FluidTheme::pulse, [](const SettingsSnapshot& s) { return s.pulse.cursorResponse; },
                    [](const SettingsSnapshot& s) { return s.pulse.cursorResponse; }},
    CursorForceRule{FluidTheme::net, [](const SettingsSnapshot& s) { return s.net.cursorInfluence; },
                    [](const SettingsSnapshot& s) { return s.net.cursorInfluence; }},
};

float cursorForce(const SettingsSnapshot& settings)
{
    for (const CursorForceRule& rule : kCursorForceRules) {
        if (rule.theme == settings.theme)
            return settings.autoPilotEnabled ? rule.autopilot(settings) : rule.manual(settings);
    }
    return 0.0f;
}

struct LineValues {
    float damping;
    float lineDensity;
    float lineWidth;
};

// The field's damping and the drawn lines' density and width, per theme.
// Reduce motion damps the field harder where a theme stirs it.
LineValues lineValues(const SettingsSnapshot& s)
{
    const bool calm = s.reduceMotionEnabled;
    switch (s.theme) {
    case FluidTheme::smoke:
        return {calm ? std::max(s.smoke.softness * 6.0f, 5.0f) : s.smoke.softness * 4.5f, s.contour.lineDensity,
                s.contour.lineWidth};
    case FluidTheme::liquidGlass:
        return {3.0f, 0.85f, 0.9f};
    case FluidTheme::space:
        return {2.8f, 1.0f, 1.0f};
    case FluidTheme::math:
        return {2.6f, 1.0f, std::max(2.0f * s.math.thickness, 0.3f)};
    case FluidTheme::helix:
        return {2.2f, 1.0f,
                s.helix.instances.empty() ? 0.88f : std::max(4.0f * s.helix.instances.front().strandThickness, 0.3f)};
    case FluidTheme::neon:
        return {3.4f, 0.8f, 1.0f};
    case FluidTheme::tide: {
        const float damping = s.tide.shorelineDamping * 4.4f + 1.4f;
        return {calm ? std::max(damping, 4.6f) : damping, tideLineDensity(s.tide),
                std::max(s.tide.waveAmplitude * 0.28f + 0.72f + s.tide.foamPersistence * 0.2f, 0.35f)};
    }
    default:
        return {calm ? std::max(s.contour.damping, 5.0f) : s.contour.damping, s.contour.lineDensity,
                s.contour.lineWidth};
    }
}

void copySmoke(SimulationUniforms& b, const SmokeParameters& smoke)
{
    b.smokeDensity = smoke.density;
    b.smokeCoverage = smoke.coverage;
    b.smokeCloudDominance = smoke.cloudDominance;
    b.smokeSoftness = smoke.softness;
    b.smokeTurbulence = smoke.turbulence;
    b.smokeGlow = smoke.glow;
    b.smokeParticleCoverage = smoke.particleCoverage;
    b.smokeParticleVisibility = smoke.particleVisibility;
}

void copyMagnetic(SimulationUniforms& b, const MagneticParameters& magnetic)
{
    b.magneticFilingDensity = magnetic.filingDensity;
    b.magneticFilingLength = magnetic.filingLength;
    b.magneticFilingThickness = magnetic.filingThickness;
    b.magneticCursorMagnetism = magnetic.cursorMagnetism;
    b.magneticFilamentSharpness = magnetic.filamentSharpness;
    b.magneticLightIntensity = magnetic.lightIntensity;
    b.magneticLightRadius = magnetic.lightRadius;
    const RGBAColor& c = magnetic.filamentColor;
    b.magneticFilamentColor = {c.red, c.green, c.blue, c.alpha};
    b.magneticHoverGlowEnabled = flag(magnetic.hoverGlowEnabled);
    b.magneticMode = flag(magnetic.mode == MagneticMode::realWorld);
}

void copyGlyph(SimulationUniforms& b, const SettingsSnapshot& s)
{
    const GlyphParameters& glyph = s.glyph;
    b.glyphDensity = glyph.density;
    b.glyphBaseSize = glyph.baseSize;
    b.glyphSizeRandomness = glyph.sizeRandomness;
    b.glyphHoverScale = glyph.hoverScale;
    b.glyphNeighborRadius = glyph.neighborRadius;
    b.glyphNeighborInfluence = glyph.neighborInfluence;
    b.glyphMotionInfluence = glyph.motionInfluence;
    b.glyphLookAtStrength = glyph.lookAtStrength;
    b.glyphScaleEnabled = flag(glyph.scaleEnabled);
    b.glyphHoverGlowEnabled = flag(glyph.hoverGlowEnabled);
    b.glyphNeighborEnabled = flag(glyph.neighborEnabled);
    b.glyphLookAtEnabled = flag(glyph.lookAtEnabled);
    b.glyphSourceMode = indexOf(s.glyphItemSource);
    b.glyphEmojiUseTint = flag(glyph.emojiUseTint);
}

void copyAscii(SimulationUniforms& b, const SettingsSnapshot& s, const ThemeImageMetrics& images)
{
    const AsciiParameters& ascii = s.ascii;
    const bool drawn = s.theme == FluidTheme::ascii;
    b.asciiDensity = ascii.density;
    b.asciiBaseSize = ascii.baseSize;
    b.asciiSizeRandomness = ascii.sizeRandomness;
    b.asciiHoverScale = ascii.hoverScale;
    b.asciiHoverGlowEnabled = flag(ascii.hoverGlowEnabled);
    b.asciiHoverShuffleSpeed = ascii.hoverShuffleSpeed;
    b.asciiHoverShuffleRadius = ascii.hoverShuffleRadius;
    b.asciiImageHoverShuffleEnabled = flag(ascii.imageHoverShuffleEnabled);
    b.asciiMotionInfluence = ascii.motionInfluence;
    b.asciiFocusRadius = ascii.focusRadius;
    b.asciiPulseAmount = ascii.pulseAmount;
    b.asciiOpacity = ascii.opacity;
    b.asciiModeImage = flag(ascii.mode == AsciiContentMode::image);
    b.asciiHasImage = flag(!ascii.imagePath.isEmpty());
    b.asciiImageSizingMode = drawn ? indexOf(ascii.imageSizing) : 0u;
    b.asciiImageSize = drawn ? images.asciiImageSize : UniformFloat2{};
    b.asciiImageLevels = drawn ? images.asciiImageLevels : UniformFloat3{0.0f, 1.0f, 1.0f, 0.0f};
    b.asciiImageLevels.zeroLane = 0.0f;
    b.asciiImageAutoLevels = flag(ascii.imageAutoLevels);
    b.asciiImageBlackPoint = ascii.imageBlackPoint;
    b.asciiImageWhitePoint = ascii.imageWhitePoint;
    b.asciiImageGamma = ascii.imageGamma;
}

void copyLiquidGlass(SimulationUniforms& b, const SettingsSnapshot& s, const ThemeImageMetrics& images)
{
    const LiquidGlassParameters& glass = s.liquidGlass;
    const bool drawn = s.theme == FluidTheme::liquidGlass;
    b.liquidGlassRefraction = glass.refraction;
    b.liquidGlassEdgeLensing = glass.edgeLensing;
    b.liquidGlassFresnel = glass.fresnel;
    b.liquidGlassSpecular = glass.specular;
    b.liquidGlassChromaticAberration = glass.chromaticAberration;
    b.liquidGlassSurfaceScale = glass.surfaceScale;
    b.liquidGlassSurfaceSpeed = glass.surfaceSpeed;
    b.liquidGlassRippleAmplitude = glass.rippleAmplitude;
    b.liquidGlassRippleFrequency = glass.rippleFrequency;
    b.liquidGlassRippleDecay = glass.rippleDecay;
    b.liquidGlassCursorRadius = glass.cursorRadius;
    b.liquidGlassCursorResponse = glass.cursorResponse;
    b.liquidGlassBlur = glass.blur;
    b.liquidGlassContrastBoost = glass.contrastBoost;
    b.liquidGlassTintOpacity = glass.tintOpacity;
    b.liquidGlassBrightness = glass.brightness;
    b.liquidGlassSaturation = glass.saturation;
    b.liquidGlassImageSizingMode = drawn ? indexOf(glass.imageSizing) : 0u;
    b.liquidGlassClearTintMode = flag(glass.clearTintMode == LiquidGlassClearTintMode::tinted);
    b.liquidGlassHasImage = flag(!glass.imagePath.isEmpty());
    b.liquidGlassLensEnabled = flag(glass.lensEnabled);
    b.liquidGlassImageSize = drawn ? images.liquidGlassImageSize : UniformFloat2{};
    b.liquidGlassLensShape = indexOf(glass.lensShape);
    b.liquidGlassLensShowBorder = flag(glass.lensShowBorder);
    b.liquidGlassLensSize = glass.lensSize;
    b.liquidGlassLensCornerRadius = glass.lensCornerRadius;
    b.liquidGlassLensEdgeSoftness = glass.lensEdgeSoftness;
    b.liquidGlassLensCutIntensity = glass.lensCutIntensity;
    b.liquidGlassLensMagnification = glass.lensMagnification;
    b.liquidGlassLensRefractionBoost = glass.lensRefractionBoost;
    b.liquidGlassLensBorderWidth = glass.lensBorderWidth;
}

void copyPulse(SimulationUniforms& b, const PulseParameters& pulse)
{
    b.pulseDensity = pulse.density;
    b.pulseThickness = pulse.thickness;
    b.pulsePropagationSpeed = pulse.propagationSpeed;
    b.pulseDamping = pulse.damping;
    b.pulseGlow = pulse.glow;
    b.pulseTurbulence = pulse.turbulence;
    b.pulseFill = pulse.fill;
    b.pulseCursorResponse = pulse.cursorResponse;
}

void copyNet(SimulationUniforms& b, const NetParameters& net)
{
    b.netDensity = net.density;
    b.netLineThickness = net.lineThickness;
    b.netHoleSize = net.holeSize;
    b.netHoleVariation = net.holeVariation;
    b.netNeighborEffect = net.neighborEffect;
    b.netCursorInfluence = net.cursorInfluence;
    b.netDamping = net.damping;
    b.netAutoWaveIntensity = net.autoWaveIntensity;
    b.netAutoWaveSpeed = net.autoWaveSpeed;
    b.netHoleShape = indexOf(net.shape);
    b.netColor = slot(net.color);
}

void copyMath(SimulationUniforms& b, const MathParameters& math)
{
    b.mathPreset = indexOf(math.preset);
    b.mathA = math.a;
    b.mathB = math.b;
    b.mathC = math.c;
    b.mathD = math.d;
    b.mathE = math.e;
    b.mathScale = math.scale;
    b.mathThickness = math.thickness;
    b.mathContrast = math.contrast;
    b.mathFlowSpeed = math.flowSpeed;
    b.mathRotation = math.rotation;
}

// The first helix instance stands for all of them until the helix draw
// writes each instance in turn; without one, the default helix.
void copyHelix(SimulationUniforms& b, const HelixParameters& helix)
{
    const HelixInstance first = helix.instances.empty() ? HelixInstance{} : helix.instances.front();
    b.helixRadius = first.radius;
    b.helixPitch = first.pitch;
    b.helixStrandThickness = first.strandThickness;
    b.helixCameraDistance = helix.distanceToCamera;
    b.helixTwistSpeed = first.twistSpeed;
    b.helixPhaseOffset = first.phaseOffset;
    b.helixDepthShading = first.depthShading;
    b.helixWobble = first.wobble;
    b.helixStrandColor = {first.strandColorR, first.strandColorG, first.strandColorB, 0.0f};
    b.helixRotation = first.rotation;
}

void copyTide(SimulationUniforms& b, const TideParameters& tide)
{
    b.tidePrimaryPeriod = tide.primaryPeriod;
    b.tideSecondaryPeriod = tide.secondaryPeriod;
    b.tideWaveAmplitude = tide.waveAmplitude;
    b.tidePhaseOffset = tide.phaseOffset;
    b.tideShorelineDamping = tide.shorelineDamping;
    b.tideFoamThreshold = tide.foamThreshold;
    b.tideRefractionStrength = tide.refractionStrength;
    b.tideBeatSharpness = tide.beatSharpness;
    b.tideDepthGradient = tide.depthGradient;
    b.tideLongshoreDrift = tide.longshoreDrift;
    b.tideMoonPull = tide.moonPull;
    b.tideFoamPersistence = tide.foamPersistence;
    b.tideBreathingSync = flag(tide.breathingSync);
}

void copyNeon(SimulationUniforms& b, const NeonParameters& neon)
{
    b.neonFlickerEnabled = flag(neon.flickerEnabled);
    b.neonWireStyle = indexOf(neon.wireStyle);
    b.neonFlickerAmount = neon.flickerAmount;
    b.neonGlowIntensity = neon.glowIntensity;
    b.neonTubeThickness = neon.tubeThickness;
    b.neonWireThickness = neon.wireThickness;
    b.neonPulseSpeed = neon.pulseSpeed;
    b.neonJitterAmount = neon.jitterAmount;
    b.neonScanlineAmount = neon.scanlineAmount;
    b.neonWireColorMix = neon.wireColorMix;
    // Motion that is switched off reaches the shader as zero speed.
    b.neonFloatingSpeed = neon.floatingEnabled ? neon.floatingSpeed : 0.0f;
    b.neonFloatingAmplitude = neon.floatingEnabled ? neon.floatingAmplitude : 0.0f;
    b.neonRotationSpeed = neon.rotationEnabled ? neon.rotationSpeed : 0.0f;
    b.neonRotationAmount = neon.rotationEnabled ? neon.rotationAmount : 0.0f;
    b.neonStaticAngle = neon.staticAngle;
}

void copyWeather(SimulationUniforms& b, const WeatherParameters& w)
{
    b.weatherRainEnabled = flag(w.rainEnabled);
    b.weatherSnowEnabled = flag(w.snowEnabled);
    b.weatherFogEnabled = flag(w.fogEnabled);
    b.weatherSunEnabled = flag(w.sunEnabled);
    b.weatherLightningEnabled = flag(w.lightningEnabled);
    b.weatherSharedWindDirection = w.sharedWindDirection;
    b.weatherSharedWindSpeed = w.sharedWindSpeed;
    b.weatherSharedTurbulence = w.sharedTurbulence;
    b.weatherAmbientDimness = w.ambientDimness;

    b.weatherRainRate = w.rain.rate;
    b.weatherRainDropLength = w.rain.dropLength;
    b.weatherRainDropThickness = w.rain.dropThickness;
    b.weatherRainFallSpeed = w.rain.fallSpeed;
    b.weatherRainSplashEnabled = w.rain.splashEnabled ? 1.0f : 0.0f;
    b.weatherRainSplash = w.rain.splash;
    b.weatherRainSplashSize = w.rain.splashSize;
    b.weatherRainSplashSpread = w.rain.splashSpread;
    b.weatherRainSplashVerticalSpread = w.rain.splashVerticalSpread;
    b.weatherRainSplashSpeed = w.rain.splashSpeed;
    b.weatherRainSplashGravity = w.rain.splashGravity;

    b.weatherSnowRate = w.snow.rate;
    b.weatherSnowParticleSize = w.snow.particleSize;
    b.weatherSnowFallSpeed = w.snow.fallSpeed;
    b.weatherSnowFlutter = w.snow.flutter;
    b.weatherSnowAccumulate = w.snow.accumulate;
    b.weatherSnowMelt = w.snow.melt;
    b.weatherSnowBrightness = w.snow.brightness;

    b.weatherFogSpeed = w.fog.speed;
    b.weatherFogGlow = w.fog.glow;
    b.weatherFogBrightness = w.fog.brightness;
    b.weatherFogCoverage = w.fog.coverage;
    b.weatherFogParticleCoverage = w.fog.particleCoverage;
    b.weatherFogParticleVisibility = w.fog.particleVisibility;
    b.weatherFogColor = slot(w.fog.color);

    b.weatherSunPosition = {w.sun.positionX, w.sun.positionY};
    b.weatherSunColor = slot(w.sun.color);
    b.weatherSunIntensity = w.sun.intensity;
    b.weatherSunBrightness = w.sun.brightness;
    b.weatherSunRadius = w.sun.radius;
    b.weatherSunSoftness = w.sun.softness;
    b.weatherSunWarmth = w.sun.warmth;

    b.weatherLightningFrequency = w.lightning.frequency;
    b.weatherLightningFlashIntensity = w.lightning.flashIntensity;
    b.weatherLightningBoltLength = w.lightning.boltLength;
    b.weatherLightningBranchComplexity = w.lightning.branchComplexity;
    b.weatherLightningThickness = w.lightning.thickness;
    b.weatherLightningDecay = w.lightning.decay;
}

void copySpace(SimulationUniforms& b, const SpaceParameters& space)
{
    b.spaceBlackHolePosition = {space.blackHolePositionX, space.blackHolePositionY};
    b.spaceBlackHoleRadius = space.blackHoleRadius;
    b.spaceLensingStrength = space.lensingStrength;
    b.spaceLensingFalloff = space.lensingFalloff;
    b.spacePhotonRingIntensity = space.photonRingIntensity;
    b.spaceDiskInnerRadius = space.diskInnerRadius;
    b.spaceDiskOuterRadius = space.diskOuterRadius;
    b.spaceDiskThickness = space.diskThickness;
    b.spaceDiskSpin = space.diskSpin;
    b.spaceDiskTurbulence = space.diskTurbulence;
    b.spaceDiskInclination = space.diskInclination;
    b.spaceGasCloudDensity = space.gasCloudDensity;
    b.spaceGasCloudScale = space.gasCloudScale;
    b.spaceStarDensity = space.starDensity;
    b.spaceStarSize = space.starSize;
    b.spaceExposure = space.exposure;
    b.spaceBloom = space.bloom;
    b.spaceQuality = space.quality;
    b.spaceAdaptiveQualityEnabled = flag(space.adaptiveQualityEnabled);
    b.spaceTimeScale = space.timeScale;
    b.spaceColorTemperature = space.colorTemperature;
    b.spaceLensedArcIntensity = space.lensedArcIntensity;
    b.spaceLensedArcThickness = space.lensedArcThickness;
    b.spaceViewElevation = space.viewElevation;
    b.spaceViewAzimuth = space.viewAzimuth;
    b.spaceInfallSpeed = space.cameraAutopilotEnabled ? space.infallSpeed : 0.0f;
    b.spaceInfallDirection = space.cameraMovesIntoStars ? -1.0f : 1.0f;
    b.spaceStarDisappearThreshold = space.starDisappearThreshold;
    b.spaceStarColor = slot(space.starColor);
    b.spaceCloudColor = slot(space.cloudColor);
    b.spaceBackgroundOpacity = space.backgroundOpacity;
    b.spaceStarStretch = space.starStretch;
}

void copyThemeParameters(SimulationUniforms& b, const SettingsSnapshot& s, const ThemeImageMetrics& images)
{
    copySmoke(b, s.smoke);
    copyMagnetic(b, s.magnetic);
    copyGlyph(b, s);
    copyAscii(b, s, images);
    copyLiquidGlass(b, s, images);
    copyPulse(b, s.pulse);
    copyNet(b, s.net);
    copyMath(b, s.math);
    copyHelix(b, s.helix);
    copyTide(b, s.tide);
    copyNeon(b, s.neon);
    copyWeather(b, s.weather);
    copySpace(b, s.space);
}

void writeParticleBudget(SimulationUniforms& b, const SettingsSnapshot& s, const DisplayContext& display)
{
    const WeatherParticleBudget budget =
        s.theme == FluidTheme::weather ? weatherParticleBudget(s.weather, display.frameGlobal.height())
                                       : WeatherParticleBudget{};
    b.weatherRainCount = budget.rainCount;
    b.weatherSnowCount = budget.snowCount;
    b.weatherBottomCollisionY = budget.bottomCollisionY;
    b.weatherBottomBandHeight = budget.bottomBandHeight;
    b.weatherDockPadding0 = 0;
    b.weatherDockPadding1 = 0;
    b.weatherDockPadding2 = 0;
    b.weatherDockPadding3 = 0;
    b.weatherDockPadding4 = 0.0f;
    b.weatherDockPadding5 = 0.0f;
    b.weatherDockPadding6 = 0.0f;
    b.weatherDockPadding7 = 0.0f;
}

const SettingsSnapshot& defaultSettings()
{
    static const SettingsSnapshot settings{};
    return settings;
}

} // namespace

UniformFill::UniformFill(DisplayOriginLookup displayOrigin)
    : displayOrigin_(std::move(displayOrigin))
{
}

SimulationUniforms UniformFill::fill(const FrameContext& frame, const DisplayContext& display,
                                     const ThemeImageMetrics& images)
{
    const SettingsSnapshot& settings = frame.settings ? *frame.settings : defaultSettings();
    SimulationUniforms block = zeroTemplate_;
    composeUniforms(block, frame, display, settings);
    writeAsciiAtlas(block, settings);
    copyThemeParameters(block, settings, images);
    writeParticleBudget(block, settings, display);
    return block;
}

void UniformFill::composeUniforms(SimulationUniforms& b, const FrameContext& frame, const DisplayContext& display,
                                  const SettingsSnapshot& s) const
{
    const float width = static_cast<float>(display.frameGlobal.width());
    const float height = static_cast<float>(display.frameGlobal.height());
    // The tide starts two minutes into its cycle, where both swells are up.
    const float time = s.theme == FluidTheme::tide ? frame.time + 120.0f : frame.time;

    CursorInputs cursor;
    if (s.theme == FluidTheme::weather || s.theme == FluidTheme::neon) {
        cursor.position = {width / 2.0f, height / 2.0f};
    } else if (!s.autoPilotEnabled) {
        const QPointF origin = displayOrigin(display.id);
        cursor.position = {frame.cursor.filteredPosition.x() - static_cast<float>(origin.x()),
                           frame.cursor.filteredPosition.y() - static_cast<float>(origin.y())};
        cursor.velocity = {frame.cursor.velocity.x(), frame.cursor.velocity.y()};
        cursor.acceleration = {frame.cursor.acceleration.x(), frame.cursor.acceleration.y()};
    } else if (s.theme == FluidTheme::pulse && s.pulse.centerInAutopilot) {
        cursor.position = {width / 2.0f, height / 2.0f};
    } else {
        cursor = autopilotCursor(time, frame.dt, s.autoPilotSpeed, width, height);
    }

    b.gridSize = {display.gridSize.columns, display.gridSize.rows};
    b.dt = frame.dt;
    b.time = time;
    b.cursorPosition = cursor.position;
    b.cursorVelocity = cursor.velocity;
    b.cursorAcceleration = cursor.acceleration;
    b.masterIntensity = s.masterIntensity;
    b.lineBrightness = s.lineBrightness;
    b.cursorForce = (s.theme == FluidTheme::weather || s.theme == FluidTheme::neon) ? 0.0f : cursorForce(s);
    b.windowForce = 0.0f;
    const LineValues line = lineValues(s);
    b.damping = line.damping;
    b.lineDensity = line.lineDensity;
    b.lineWidth = line.lineWidth;
    b.displaySize = {width, height};
    b.windowInfluenceEnabled = 0;
    b.autoPilotEnabled = flag(s.autoPilotEnabled);
    b.autoPilotSpeed = s.autoPilotSpeed;
}

void UniformFill::writeAsciiAtlas(SimulationUniforms& b, const SettingsSnapshot& s)
{
    AsciiAtlasShape shape;
    if (s.theme == FluidTheme::ascii) {
        const QString charset = activeAsciiCharset(s.ascii);
        if (charset != cachedAsciiCharset_) {
            cachedAsciiCharset_ = charset;
            cachedAsciiGlyphCount_ = std::max<std::uint32_t>(asciiGlyphCount(charset), 1);
        }
        shape = asciiAtlasShape(cachedAsciiGlyphCount_);
    }
    b.asciiGlyphCount = shape.glyphCount;
    b.asciiAtlasColumns = shape.columns;
    b.asciiAtlasRows = shape.rows;
}

QPointF UniformFill::displayOrigin(std::uint32_t displayID) const
{
    return displayOrigin_ ? displayOrigin_(displayID) : QPointF();
}

} // namespace halcyonite
