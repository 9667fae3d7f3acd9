// The scene payload's key vocabulary is a stored format: the runtime payload,
// saved scenes and exported scene files all use these key texts and maps. The
// golden list below is that format, written out once by hand; the table must
// match it letter for letter, and every key's default must be the record
// default the key carries.

#include "settings/PayloadKeyTable.h"
#include "settings/PayloadListCoding.h"
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

#include <QString>

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {
namespace {

struct GoldenKey {
    std::string_view key;
    PayloadMap map;
    std::optional<FluidTheme> group; // none: carried by every theme
    std::string_view defaultValue;   // as written in the records; "*" for the list texts
};

const std::vector<GoldenKey> goldenKeys = {
    {"masterIntensity", PayloadMap::numbers, std::nullopt, "0.35"},
    {"lineBrightness", PayloadMap::numbers, std::nullopt, "2.0"},
    {"autoPilotSpeed", PayloadMap::numbers, std::nullopt, "0.5"},
    {"autoPilotEnabled", PayloadMap::bools, std::nullopt, "false"},
    {"tint", PayloadMap::colors, std::nullopt, "1, 1, 1"},
    {"tickerBands", PayloadMap::strings, FluidTheme::ticker, "*"},
    {"tickerSelectedBandIndex", PayloadMap::numbers, FluidTheme::ticker, "0"},
    {"tickerBackgroundColor", PayloadMap::colors, FluidTheme::ticker, "0.02, 0.025, 0.035, 0.55"},
    {"weatherLiveSyncEnabled", PayloadMap::bools, FluidTheme::weather, "false"},
    {"rainEnabled", PayloadMap::bools, FluidTheme::weather, "true"},
    {"snowEnabled", PayloadMap::bools, FluidTheme::weather, "false"},
    {"fogEnabled", PayloadMap::bools, FluidTheme::weather, "true"},
    {"sunEnabled", PayloadMap::bools, FluidTheme::weather, "false"},
    {"lightningEnabled", PayloadMap::bools, FluidTheme::weather, "false"},
    {"rainSplashEnabled", PayloadMap::bools, FluidTheme::weather, "true"},
    {"weatherSharedWindDirection", PayloadMap::numbers, FluidTheme::weather, "80"},
    {"weatherSharedWindSpeed", PayloadMap::numbers, FluidTheme::weather, "1"},
    {"weatherSharedTurbulence", PayloadMap::numbers, FluidTheme::weather, "0"},
    {"weatherAmbientDimness", PayloadMap::numbers, FluidTheme::weather, "0.25"},
    {"rainRate", PayloadMap::numbers, FluidTheme::weather, "1.6"},
    {"rainDropLength", PayloadMap::numbers, FluidTheme::weather, "1.2"},
    {"rainDropThickness", PayloadMap::numbers, FluidTheme::weather, "1.0"},
    {"rainFallSpeed", PayloadMap::numbers, FluidTheme::weather, "5.0"},
    {"rainSplash", PayloadMap::numbers, FluidTheme::weather, "50"},
    {"rainSplashSize", PayloadMap::numbers, FluidTheme::weather, "1.7"},
    {"rainSplashSpread", PayloadMap::numbers, FluidTheme::weather, "0.8"},
    {"rainSplashVerticalSpread", PayloadMap::numbers, FluidTheme::weather, "1.2"},
    {"rainSplashSpeed", PayloadMap::numbers, FluidTheme::weather, "1.2"},
    {"rainSplashGravity", PayloadMap::numbers, FluidTheme::weather, "0.6"},
    {"snowRate", PayloadMap::numbers, FluidTheme::weather, "0.96"},
    {"snowParticleSize", PayloadMap::numbers, FluidTheme::weather, "1.28"},
    {"snowFallSpeed", PayloadMap::numbers, FluidTheme::weather, "2.6"},
    {"snowFlutter", PayloadMap::numbers, FluidTheme::weather, "0.3"},
    {"snowAccumulate", PayloadMap::numbers, FluidTheme::weather, "0.8"},
    {"snowMelt", PayloadMap::numbers, FluidTheme::weather, "0.1"},
    {"snowBrightness", PayloadMap::numbers, FluidTheme::weather, "1.0"},
    {"fogSpeed", PayloadMap::numbers, FluidTheme::weather, "0.1"},
    {"fogGlow", PayloadMap::numbers, FluidTheme::weather, "0.1"},
    {"fogBrightness", PayloadMap::numbers, FluidTheme::weather, "0.9"},
    {"fogCoverage", PayloadMap::numbers, FluidTheme::weather, "0.18"},
    {"fogParticleCoverage", PayloadMap::numbers, FluidTheme::weather, "0.35"},
    {"fogParticleVisibility", PayloadMap::numbers, FluidTheme::weather, "0.3"},
    {"sunPositionX", PayloadMap::numbers, FluidTheme::weather, "0.88"},
    {"sunPositionY", PayloadMap::numbers, FluidTheme::weather, "0.12"},
    {"sunIntensity", PayloadMap::numbers, FluidTheme::weather, "0.75"},
    {"sunBrightness", PayloadMap::numbers, FluidTheme::weather, "1.0"},
    {"sunRadius", PayloadMap::numbers, FluidTheme::weather, "0.28"},
    {"sunSoftness", PayloadMap::numbers, FluidTheme::weather, "0.82"},
    {"sunWarmth", PayloadMap::numbers, FluidTheme::weather, "0.62"},
    {"lightningFrequency", PayloadMap::numbers, FluidTheme::weather, "0.6"},
    {"lightningFlashIntensity", PayloadMap::numbers, FluidTheme::weather, "0.8"},
    {"lightningBoltLength", PayloadMap::numbers, FluidTheme::weather, "0.55"},
    {"lightningBranchComplexity", PayloadMap::numbers, FluidTheme::weather, "0.5"},
    {"lightningThickness", PayloadMap::numbers, FluidTheme::weather, "1.8"},
    {"lightningDecay", PayloadMap::numbers, FluidTheme::weather, "0.4"},
    {"fogColor", PayloadMap::colors, FluidTheme::weather, "0.7, 0.8, 0.92"},
    {"sunColor", PayloadMap::colors, FluidTheme::weather, "1.0, 0.93, 0.8"},
    {"mathPreset", PayloadMap::strings, FluidTheme::math, "sineCosine"},
    {"mathCustomXExpression", PayloadMap::strings, FluidTheme::math, ""},
    {"mathCustomYExpression", PayloadMap::strings, FluidTheme::math, ""},
    {"mathUseCustomFunction", PayloadMap::bools, FluidTheme::math, "false"},
    {"mathA", PayloadMap::numbers, FluidTheme::math, "1.0"},
    {"mathB", PayloadMap::numbers, FluidTheme::math, "2.0"},
    {"mathC", PayloadMap::numbers, FluidTheme::math, "0.75"},
    {"mathD", PayloadMap::numbers, FluidTheme::math, "3.0"},
    {"mathE", PayloadMap::numbers, FluidTheme::math, "1.0"},
    {"mathScale", PayloadMap::numbers, FluidTheme::math, "0.85"},
    {"mathThickness", PayloadMap::numbers, FluidTheme::math, "0.2"},
    {"mathContrast", PayloadMap::numbers, FluidTheme::math, "1.2"},
    {"mathFlowSpeed", PayloadMap::numbers, FluidTheme::math, "1.0"},
    {"mathRotation", PayloadMap::numbers, FluidTheme::math, "0.0"},
    {"helixRadius", PayloadMap::numbers, FluidTheme::helix, "0.3"},
    {"helixPitch", PayloadMap::numbers, FluidTheme::helix, "2.8"},
    {"helixStrandThickness", PayloadMap::numbers, FluidTheme::helix, "0.22"},
    {"helixTwistSpeed", PayloadMap::numbers, FluidTheme::helix, "0.8"},
    {"helixPhaseOffset", PayloadMap::numbers, FluidTheme::helix, "0"},
    {"helixRotation", PayloadMap::numbers, FluidTheme::helix, "1.0"},
    {"helixDepthShading", PayloadMap::numbers, FluidTheme::helix, "1.2"},
    {"helixWobble", PayloadMap::numbers, FluidTheme::helix, "0.03"},
    {"helixDistanceToCamera", PayloadMap::numbers, FluidTheme::helix, "0.5"},
    {"helixStrandColor", PayloadMap::colors, FluidTheme::helix, "0.38, 0.84, 0.98"},
    {"helixSelectedInstanceIndex", PayloadMap::numbers, FluidTheme::helix, "0"},
    {"helixInstances", PayloadMap::strings, FluidTheme::helix, "*"},
    {"gardenBreezePower", PayloadMap::numbers, FluidTheme::garden, "1.6"},
    {"gardenWateringGrowthRate", PayloadMap::numbers, FluidTheme::garden, "0.05"},
    {"gardenSelectedInstanceIndex", PayloadMap::numbers, FluidTheme::garden, "0"},
    {"gardenWateringCanPositionX", PayloadMap::numbers, FluidTheme::garden, "0.82"},
    {"gardenWateringCanPositionY", PayloadMap::numbers, FluidTheme::garden, "-0.77"},
    {"gardenWateringCanScale", PayloadMap::numbers, FluidTheme::garden, "0.5"},
    {"gardenWateringCanColor", PayloadMap::colors, FluidTheme::garden, "0.949, 0.6078, 0.6078"},
    {"gardenVaseColor", PayloadMap::colors, FluidTheme::garden, "248/255, 218/255, 159/255"},
    {"gardenInstances", PayloadMap::strings, FluidTheme::garden, "*"},
    {"gardenWateringCanVisible", PayloadMap::bools, FluidTheme::garden, "false"},
    {"spaceBlackHolePositionX", PayloadMap::numbers, FluidTheme::space, "0.72"},
    {"spaceBlackHolePositionY", PayloadMap::numbers, FluidTheme::space, "0.48"},
    {"spaceBlackHoleRadius", PayloadMap::numbers, FluidTheme::space, "0.16"},
    {"spaceLensingStrength", PayloadMap::numbers, FluidTheme::space, "2.78"},
    {"spaceLensingFalloff", PayloadMap::numbers, FluidTheme::space, "2.3"},
    {"spacePhotonRingIntensity", PayloadMap::numbers, FluidTheme::space, "3.5"},
    {"spaceDiskInnerRadius", PayloadMap::numbers, FluidTheme::space, "1.02"},
    {"spaceDiskOuterRadius", PayloadMap::numbers, FluidTheme::space, "3.2"},
    {"spaceDiskThickness", PayloadMap::numbers, FluidTheme::space, "0.6"},
    {"spaceDiskSpin", PayloadMap::numbers, FluidTheme::space, "1.26"},
    {"spaceDiskTurbulence", PayloadMap::numbers, FluidTheme::space, "1.2"},
    {"spaceDiskInclination", PayloadMap::numbers, FluidTheme::space, "0.8"},
    {"spaceGasCloudDensity", PayloadMap::numbers, FluidTheme::space, "0.7"},
    {"spaceGasCloudScale", PayloadMap::numbers, FluidTheme::space, "2.3"},
    {"spaceStarDensity", PayloadMap::numbers, FluidTheme::space, "0.44"},
    {"spaceStarSize", PayloadMap::numbers, FluidTheme::space, "1.06"},
    {"spaceExposure", PayloadMap::numbers, FluidTheme::space, "0.75"},
    {"spaceBloom", PayloadMap::numbers, FluidTheme::space, "0.55"},
    {"spaceQuality", PayloadMap::numbers, FluidTheme::space, "0.62"},
    {"spaceTimeScale", PayloadMap::numbers, FluidTheme::space, "0.3"},
    {"spaceColorTemperature", PayloadMap::numbers, FluidTheme::space, "0.45"},
    {"spaceLensedArcIntensity", PayloadMap::numbers, FluidTheme::space, "2.2"},
    {"spaceLensedArcThickness", PayloadMap::numbers, FluidTheme::space, "0.55"},
    {"spaceViewElevation", PayloadMap::numbers, FluidTheme::space, "0"},
    {"spaceViewAzimuth", PayloadMap::numbers, FluidTheme::space, "0"},
    {"spaceInfallSpeed", PayloadMap::numbers, FluidTheme::space, "0.1"},
    {"spaceStarDisappearThreshold", PayloadMap::numbers, FluidTheme::space, "0.14"},
    {"spaceStarColor", PayloadMap::colors, FluidTheme::space, "1.0, 0.99, 0.97"},
    {"spaceCloudColor", PayloadMap::colors, FluidTheme::space, "0.4, 0.55, 0.88"},
    {"spaceAdaptiveQualityEnabled", PayloadMap::bools, FluidTheme::space, "true"},
    {"spaceCameraAutopilotEnabled", PayloadMap::bools, FluidTheme::space, "false"},
    {"spaceCameraMovesIntoStars", PayloadMap::bools, FluidTheme::space, "false"},
    {"spaceStarStretch", PayloadMap::numbers, FluidTheme::space, "0"},
    {"spaceBackgroundOpacity", PayloadMap::numbers, FluidTheme::space, "1"},
    {"liquidGlassImagePath", PayloadMap::strings, FluidTheme::liquidGlass, ""},
    {"liquidGlassImageSizing", PayloadMap::strings, FluidTheme::liquidGlass, "fill"},
    {"liquidGlassClearTintMode", PayloadMap::strings, FluidTheme::liquidGlass, "clear"},
    {"liquidGlassAutopilotAssist", PayloadMap::bools, FluidTheme::liquidGlass, "false"},
    {"liquidGlassRefraction", PayloadMap::numbers, FluidTheme::liquidGlass, "0.02"},
    {"liquidGlassEdgeLensing", PayloadMap::numbers, FluidTheme::liquidGlass, "0.34"},
    {"liquidGlassFresnel", PayloadMap::numbers, FluidTheme::liquidGlass, "0.42"},
    {"liquidGlassSpecular", PayloadMap::numbers, FluidTheme::liquidGlass, "0.28"},
    {"liquidGlassChromaticAberration", PayloadMap::numbers, FluidTheme::liquidGlass, "0.002"},
    {"liquidGlassSurfaceScale", PayloadMap::numbers, FluidTheme::liquidGlass, "1.4"},
    {"liquidGlassSurfaceSpeed", PayloadMap::numbers, FluidTheme::liquidGlass, "0.24"},
    {"liquidGlassRippleAmplitude", PayloadMap::numbers, FluidTheme::liquidGlass, "0.23"},
    {"liquidGlassRippleFrequency", PayloadMap::numbers, FluidTheme::liquidGlass, "1.65"},
    {"liquidGlassRippleDecay", PayloadMap::numbers, FluidTheme::liquidGlass, "1.18"},
    {"liquidGlassCursorRadius", PayloadMap::numbers, FluidTheme::liquidGlass, "0.24"},
    {"liquidGlassCursorResponse", PayloadMap::numbers, FluidTheme::liquidGlass, "1.7"},
    {"liquidGlassBlur", PayloadMap::numbers, FluidTheme::liquidGlass, "0.4"},
    {"liquidGlassContrastBoost", PayloadMap::numbers, FluidTheme::liquidGlass, "1.08"},
    {"liquidGlassTintOpacity", PayloadMap::numbers, FluidTheme::liquidGlass, "0.18"},
    {"liquidGlassBrightness", PayloadMap::numbers, FluidTheme::liquidGlass, "1.0"},
    {"liquidGlassSaturation", PayloadMap::numbers, FluidTheme::liquidGlass, "1.04"},
    {"liquidGlassLensEnabled", PayloadMap::bools, FluidTheme::liquidGlass, "true"},
    {"liquidGlassLensShape", PayloadMap::strings, FluidTheme::liquidGlass, "circle"},
    {"liquidGlassLensSFSymbol", PayloadMap::strings, FluidTheme::liquidGlass, "drop.fill"},
    {"liquidGlassLensSize", PayloadMap::numbers, FluidTheme::liquidGlass, "0.05"},
    {"liquidGlassLensCornerRadius", PayloadMap::numbers, FluidTheme::liquidGlass, "0.3"},
    {"liquidGlassLensEdgeSoftness", PayloadMap::numbers, FluidTheme::liquidGlass, "0.075"},
    {"liquidGlassLensCutIntensity", PayloadMap::numbers, FluidTheme::liquidGlass, "0.55"},
    {"liquidGlassLensMagnification", PayloadMap::numbers, FluidTheme::liquidGlass, "1.6"},
    {"liquidGlassLensRefractionBoost", PayloadMap::numbers, FluidTheme::liquidGlass, "2.4"},
    {"liquidGlassLensShowBorder", PayloadMap::bools, FluidTheme::liquidGlass, "false"},
    {"liquidGlassLensBorderWidth", PayloadMap::numbers, FluidTheme::liquidGlass, "0.003"},
    {"tidePrimaryPeriod", PayloadMap::numbers, FluidTheme::tide, "20"},
    {"tideSecondaryPeriod", PayloadMap::numbers, FluidTheme::tide, "18.2"},
    {"tideWaveAmplitude", PayloadMap::numbers, FluidTheme::tide, "2.0"},
    {"tidePhaseOffset", PayloadMap::numbers, FluidTheme::tide, "0"},
    {"tideShorelineDamping", PayloadMap::numbers, FluidTheme::tide, "0.55"},
    {"tideFoamThreshold", PayloadMap::numbers, FluidTheme::tide, "0.62"},
    {"tideRefractionStrength", PayloadMap::numbers, FluidTheme::tide, "0.5"},
    {"tideBeatSharpness", PayloadMap::numbers, FluidTheme::tide, "1.43"},
    {"tideDepthGradient", PayloadMap::numbers, FluidTheme::tide, "1.15"},
    {"tideLongshoreDrift", PayloadMap::numbers, FluidTheme::tide, "0"},
    {"tideMoonPull", PayloadMap::numbers, FluidTheme::tide, "0.4"},
    {"tideFoamPersistence", PayloadMap::numbers, FluidTheme::tide, "0.2"},
    {"tideBreathingSync", PayloadMap::bools, FluidTheme::tide, "true"},
    {"neonText", PayloadMap::strings, FluidTheme::neon, "Halcyonite"},
    {"neonFontName", PayloadMap::strings, FluidTheme::neon, "TimesNewRomanPSMT"},
    {"neonWireStyle", PayloadMap::strings, FluidTheme::neon, "single"},
    {"neonFontSize", PayloadMap::numbers, FluidTheme::neon, "140"},
    {"neonFlickerEnabled", PayloadMap::bools, FluidTheme::neon, "true"},
    {"neonFlickerAmount", PayloadMap::numbers, FluidTheme::neon, "0.2"},
    {"neonGlowIntensity", PayloadMap::numbers, FluidTheme::neon, "0.85"},
    {"neonTubeThickness", PayloadMap::numbers, FluidTheme::neon, "1.0"},
    {"neonWireThickness", PayloadMap::numbers, FluidTheme::neon, "0.8"},
    {"neonPulseSpeed", PayloadMap::numbers, FluidTheme::neon, "0.7"},
    {"neonJitterAmount", PayloadMap::numbers, FluidTheme::neon, "0.25"},
    {"neonScanlineAmount", PayloadMap::numbers, FluidTheme::neon, "0.4"},
    {"neonWireColorMix", PayloadMap::numbers, FluidTheme::neon, "0.7"},
    {"neonFloatingEnabled", PayloadMap::bools, FluidTheme::neon, "false"},
    {"neonFloatingSpeed", PayloadMap::numbers, FluidTheme::neon, "0.4"},
    {"neonFloatingAmplitude", PayloadMap::numbers, FluidTheme::neon, "0.15"},
    {"neonRotationEnabled", PayloadMap::bools, FluidTheme::neon, "false"},
    {"neonRotationSpeed", PayloadMap::numbers, FluidTheme::neon, "0.3"},
    {"neonRotationAmount", PayloadMap::numbers, FluidTheme::neon, "0.1"},
    {"neonStaticAngle", PayloadMap::numbers, FluidTheme::neon, "0"},
    {"contourLineDensity", PayloadMap::numbers, FluidTheme::contour, "0.65"},
    {"contourLineWidth", PayloadMap::numbers, FluidTheme::contour, "0.8"},
    {"contourDamping", PayloadMap::numbers, FluidTheme::contour, "3.6"},
    {"contourCursorForce", PayloadMap::numbers, FluidTheme::contour, "1.0"},
    {"smokeDensity", PayloadMap::numbers, FluidTheme::smoke, "1.1"},
    {"smokeCoverage", PayloadMap::numbers, FluidTheme::smoke, "0.65"},
    {"smokeCloudDominance", PayloadMap::numbers, FluidTheme::smoke, "1.0"},
    {"smokeSoftness", PayloadMap::numbers, FluidTheme::smoke, "0.8"},
    {"smokeTurbulence", PayloadMap::numbers, FluidTheme::smoke, "0.95"},
    {"smokeGlow", PayloadMap::numbers, FluidTheme::smoke, "1.0"},
    {"smokeParticleCoverage", PayloadMap::numbers, FluidTheme::smoke, "0.7"},
    {"smokeParticleVisibility", PayloadMap::numbers, FluidTheme::smoke, "0.9"},
    {"magneticMode", PayloadMap::strings, FluidTheme::magnetic, "classic"},
    {"magneticFilingDensity", PayloadMap::numbers, FluidTheme::magnetic, "0.3"},
    {"magneticFilingLength", PayloadMap::numbers, FluidTheme::magnetic, "1.1"},
    {"magneticFilingThickness", PayloadMap::numbers, FluidTheme::magnetic, "2.0"},
    {"magneticCursorMagnetism", PayloadMap::numbers, FluidTheme::magnetic, "1.15"},
    {"magneticFilamentSharpness", PayloadMap::numbers, FluidTheme::magnetic, "0.58"},
    {"magneticLightIntensity", PayloadMap::numbers, FluidTheme::magnetic, "0.3"},
    {"magneticLightRadius", PayloadMap::numbers, FluidTheme::magnetic, "0.22"},
    {"magneticHoverGlowEnabled", PayloadMap::bools, FluidTheme::magnetic, "true"},
    {"magneticFilamentColor", PayloadMap::colors, FluidTheme::magnetic, "0.8, 0.87, 0.96, 1.0"},
    {"glyphItemSource", PayloadMap::strings, FluidTheme::glyphs, "sfSymbol"},
    {"glyphEmoji", PayloadMap::strings, FluidTheme::glyphs, "✨"},
    {"glyphSFSymbol", PayloadMap::strings, FluidTheme::glyphs, "leaf"},
    {"glyphShape", PayloadMap::strings, FluidTheme::glyphs, "circle"},
    {"glyphLetter", PayloadMap::strings, FluidTheme::glyphs, "A"},
    {"glyphLetterUppercase", PayloadMap::bools, FluidTheme::glyphs, "true"},
    {"glyphDensity", PayloadMap::numbers, FluidTheme::glyphs, "0.25"},
    {"glyphBaseSize", PayloadMap::numbers, FluidTheme::glyphs, "1.0"},
    {"glyphSizeRandomness", PayloadMap::numbers, FluidTheme::glyphs, "0"},
    {"glyphHoverScale", PayloadMap::numbers, FluidTheme::glyphs, "0.4"},
    {"glyphHoverGlowEnabled", PayloadMap::bools, FluidTheme::glyphs, "true"},
    {"glyphScaleEnabled", PayloadMap::bools, FluidTheme::glyphs, "true"},
    {"glyphNeighborRadius", PayloadMap::numbers, FluidTheme::glyphs, "0.22"},
    {"glyphNeighborInfluence", PayloadMap::numbers, FluidTheme::glyphs, "0.55"},
    {"glyphNeighborEnabled", PayloadMap::bools, FluidTheme::glyphs, "true"},
    {"glyphMotionInfluence", PayloadMap::numbers, FluidTheme::glyphs, "0.85"},
    {"glyphLookAtStrength", PayloadMap::numbers, FluidTheme::glyphs, "0.65"},
    {"glyphLookAtEnabled", PayloadMap::bools, FluidTheme::glyphs, "true"},
    {"glyphEmojiUseTint", PayloadMap::bools, FluidTheme::glyphs, "false"},
    {"asciiMode", PayloadMap::strings, FluidTheme::ascii, "random"},
    {"asciiCharsetMode", PayloadMap::strings, FluidTheme::ascii, "optimized"},
    {"asciiCharsetPreset", PayloadMap::strings, FluidTheme::ascii, "balanced"},
    {"asciiCharset", PayloadMap::strings, FluidTheme::ascii, " .:-=+*#%@"},
    {"asciiFontName", PayloadMap::strings, FluidTheme::ascii, "Menlo"},
    {"asciiImageSizing", PayloadMap::strings, FluidTheme::ascii, "scaleToFit"},
    {"asciiImagePath", PayloadMap::strings, FluidTheme::ascii, ""},
    {"asciiDensity", PayloadMap::numbers, FluidTheme::ascii, "0.9"},
    {"asciiBaseSize", PayloadMap::numbers, FluidTheme::ascii, "0.9"},
    {"asciiSizeRandomness", PayloadMap::numbers, FluidTheme::ascii, "0"},
    {"asciiHoverScale", PayloadMap::numbers, FluidTheme::ascii, "0.25"},
    {"asciiHoverGlowEnabled", PayloadMap::bools, FluidTheme::ascii, "true"},
    {"asciiHoverShuffleSpeed", PayloadMap::numbers, FluidTheme::ascii, "9.0"},
    {"asciiHoverShuffleRadius", PayloadMap::numbers, FluidTheme::ascii, "0.05"},
    {"asciiImageHoverShuffleEnabled", PayloadMap::bools, FluidTheme::ascii, "true"},
    {"asciiMotionInfluence", PayloadMap::numbers, FluidTheme::ascii, "0.85"},
    {"asciiFocusRadius", PayloadMap::numbers, FluidTheme::ascii, "0.18"},
    {"asciiPulseAmount", PayloadMap::numbers, FluidTheme::ascii, "0.16"},
    {"asciiOpacity", PayloadMap::numbers, FluidTheme::ascii, "1.0"},
    {"asciiImageAutoLevels", PayloadMap::bools, FluidTheme::ascii, "true"},
    {"asciiImageBlackPoint", PayloadMap::numbers, FluidTheme::ascii, "0"},
    {"asciiImageWhitePoint", PayloadMap::numbers, FluidTheme::ascii, "1.0"},
    {"asciiImageGamma", PayloadMap::numbers, FluidTheme::ascii, "1.0"},
    {"pulseDensity", PayloadMap::numbers, FluidTheme::pulse, "1.05"},
    {"pulseThickness", PayloadMap::numbers, FluidTheme::pulse, "0.15"},
    {"pulsePropagationSpeed", PayloadMap::numbers, FluidTheme::pulse, "0.53"},
    {"pulseDamping", PayloadMap::numbers, FluidTheme::pulse, "0.47"},
    {"pulseGlow", PayloadMap::numbers, FluidTheme::pulse, "0.68"},
    {"pulseTurbulence", PayloadMap::numbers, FluidTheme::pulse, "0.7"},
    {"pulseFill", PayloadMap::numbers, FluidTheme::pulse, "0.37"},
    {"pulseCursorResponse", PayloadMap::numbers, FluidTheme::pulse, "1.34"},
    {"pulseCenterInAutopilot", PayloadMap::bools, FluidTheme::pulse, "true"},
    {"netDensity", PayloadMap::numbers, FluidTheme::net, "0.91"},
    {"netLineThickness", PayloadMap::numbers, FluidTheme::net, "0.1"},
    {"netHoleSize", PayloadMap::numbers, FluidTheme::net, "1.944"},
    {"netHoleVariation", PayloadMap::numbers, FluidTheme::net, "0"},
    {"netShape", PayloadMap::strings, FluidTheme::net, "square"},
    {"netNeighborEffect", PayloadMap::numbers, FluidTheme::net, "1.25"},
    {"netCursorInfluence", PayloadMap::numbers, FluidTheme::net, "1.1"},
    {"netDamping", PayloadMap::numbers, FluidTheme::net, "1.125"},
    {"netAutoWaveIntensity", PayloadMap::numbers, FluidTheme::net, "0.35"},
    {"netAutoWaveSpeed", PayloadMap::numbers, FluidTheme::net, "0.9"},
    {"netColor", PayloadMap::colors, FluidTheme::net, "0.32, 0.32, 0.32"},
    {"videoFilePath", PayloadMap::strings, FluidTheme::video, ""},
    {"videoScaleMode", PayloadMap::strings, FluidTheme::video, "fill"},
    {"videoQualityPreset", PayloadMap::strings, FluidTheme::video, "balanced"},
    {"videoMuted", PayloadMap::bools, FluidTheme::video, "true"},
    {"videoLoopEnabled", PayloadMap::bools, FluidTheme::video, "true"},
    {"videoPlaybackSpeed", PayloadMap::numbers, FluidTheme::video, "1.0"},
    {"videoVolume", PayloadMap::numbers, FluidTheme::video, "0"},
    {"videoDimAmount", PayloadMap::numbers, FluidTheme::video, "0"},
};

float parseNumber(std::string_view text)
{
    // "248/255" is the float nearest to that ratio, as the records define it.
    if (const auto slash = text.find('/'); slash != std::string_view::npos)
        return parseNumber(text.substr(0, slash)) / parseNumber(text.substr(slash + 1));
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    return value;
}

std::vector<float> parseComponents(std::string_view text)
{
    std::vector<float> components;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto end = comma == std::string_view::npos ? text.size() : comma;
        components.push_back(parseNumber(text.substr(start, end - start)));
        start = end + 1;
    }
    return components;
}

std::string groupName(const std::optional<FluidTheme>& group)
{
    return group ? std::string(rawValue(*group)) : std::string("common");
}

std::optional<FluidTheme> groupOf(const PayloadKey* key)
{
    for (const PayloadKey& k : commonPayloadKeys())
        if (&k == key)
            return std::nullopt;
    for (FluidTheme theme : allCases<FluidTheme>())
        for (const PayloadKey& k : themePayloadKeys(theme))
            if (&k == key)
                return theme;
    ADD_FAILURE() << "key outside every group: " << key->key;
    return std::nullopt;
}

TEST(PayloadKeyTable, holdsExactlyTheGoldenKeysInTheirMapsAndGroups)
{
    ASSERT_EQ(goldenKeys.size(), 284u);
    std::map<std::string_view, const GoldenKey*> golden;
    for (const GoldenKey& g : goldenKeys)
        ASSERT_TRUE(golden.emplace(g.key, &g).second) << "golden list repeats " << g.key;

    std::set<std::string_view> seen;
    for (const PayloadKey* key : allPayloadKeys()) {
        SCOPED_TRACE(std::string(key->key));
        EXPECT_TRUE(seen.insert(key->key).second) << "key appears twice";
        const auto it = golden.find(key->key);
        ASSERT_NE(it, golden.end()) << "key not in the stored format";
        EXPECT_EQ(key->map, it->second->map);
        EXPECT_EQ(groupName(groupOf(key)), groupName(it->second->group));
        EXPECT_EQ(findPayloadKey(key->key), key);
    }
    EXPECT_EQ(seen.size(), golden.size());
}

TEST(PayloadKeyTable, countsPerMapAndPerTheme)
{
    std::map<PayloadMap, int> perMap;
    for (const PayloadKey* key : allPayloadKeys())
        ++perMap[key->map];
    EXPECT_EQ(perMap[PayloadMap::numbers], 209);
    EXPECT_EQ(perMap[PayloadMap::bools], 33);
    EXPECT_EQ(perMap[PayloadMap::strings], 31);
    EXPECT_EQ(perMap[PayloadMap::colors], 11);

    // A captured payload holds the five common keys plus its theme's group.
    const std::map<FluidTheme, std::size_t> captured = {
        {FluidTheme::ticker, 8},  {FluidTheme::weather, 54},  {FluidTheme::math, 19},
        {FluidTheme::helix, 17},  {FluidTheme::garden, 15},   {FluidTheme::space, 39},
        {FluidTheme::liquidGlass, 37}, {FluidTheme::tide, 18}, {FluidTheme::neon, 25},
        {FluidTheme::contour, 9}, {FluidTheme::smoke, 13},    {FluidTheme::magnetic, 15},
        {FluidTheme::glyphs, 24}, {FluidTheme::ascii, 28},    {FluidTheme::pulse, 14},
        {FluidTheme::net, 16},    {FluidTheme::video, 13},
    };
    EXPECT_EQ(commonPayloadKeys().size(), 5u);
    for (const auto& [theme, count] : captured)
        EXPECT_EQ(commonPayloadKeys().size() + themePayloadKeys(theme).size(), count) << rawValue(theme);
}

TEST(PayloadKeyTable, keysAreCaseSensitive)
{
    // The weather record's capitalised member has a lower-case key.
    EXPECT_EQ(findPayloadKey("LightningEnabled"), nullptr);
    ASSERT_NE(findPayloadKey("lightningEnabled"), nullptr);
    EXPECT_EQ(findPayloadKey("MasterIntensity"), nullptr);
    EXPECT_EQ(findPayloadKey(""), nullptr);
}

TEST(PayloadKeyTable, everyKeyReadsTheRecordDefaultInItsMap)
{
    const SettingsValues defaults;
    for (const GoldenKey& g : goldenKeys) {
        SCOPED_TRACE(std::string(g.key));
        const PayloadKey* key = findPayloadKey(g.key);
        ASSERT_NE(key, nullptr);
        const PayloadValue value = key->read(defaults);
        ASSERT_EQ(mapOf(value), key->map);
        if (g.defaultValue == "*")
            continue;
        switch (key->map) {
        case PayloadMap::numbers:
            EXPECT_EQ(std::get<float>(value), parseNumber(g.defaultValue));
            break;
        case PayloadMap::bools:
            EXPECT_EQ(std::get<bool>(value), g.defaultValue == "true");
            break;
        case PayloadMap::strings:
            EXPECT_EQ(std::get<QString>(value).toStdString(), std::string(g.defaultValue));
            break;
        case PayloadMap::colors:
            EXPECT_EQ(std::get<std::vector<float>>(value), parseComponents(g.defaultValue));
            break;
        }
    }
}

TEST(PayloadKeyTable, colourKeysCarryThreeComponentsExceptFilamentAndTickerBackground)
{
    const SettingsValues defaults;
    for (const PayloadKey* key : allPayloadKeys()) {
        if (key->map != PayloadMap::colors)
            continue;
        const bool four = key->key == "magneticFilamentColor" || key->key == "tickerBackgroundColor";
        EXPECT_EQ(std::get<std::vector<float>>(key->read(defaults)).size(), four ? 4u : 3u) << key->key;
    }
}

} // namespace
} // namespace halcyonite
