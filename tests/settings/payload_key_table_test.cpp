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

// One row of the written-out format. The texts are views of string literals, which live as long as
// the program, so rows can be copied or pointed to freely. Defaults stay text so that a row reads
// like the record; the default test turns them into a float, bool, string or component list
// according to the key's map.
struct GoldenKey {
    // The exact spelling passed to findPayloadKey, case included; one changed letter makes it a
    // different key.
    std::string_view key;
    // Decides which kind of value is expected and so how defaultValue is read: numbers through
    // parseNumber, colors through parseComponents, bools by the word true, strings as they stand.
    PayloadMap map;
    std::optional<Theme> group;    // none: carried by every theme
    // A number or a color component may also be a ratio such as 248/255.
    std::string_view defaultValue; // as written in the records; "*" for the list texts
};

// Row order carries no meaning, because the tests look keys up by text. Adding one key touches
// several places: a numbers key for tide needs a row here, 284 raised to 285, 209 raised to 210
// and tide's captured count raised from 18 to 19. Otherwise the count checks fail even when row
// and table agree.
const std::vector<GoldenKey> goldenKeys = {
    {"masterIntensity", PayloadMap::numbers, std::nullopt, "0.35"},
    {"lineBrightness", PayloadMap::numbers, std::nullopt, "2.0"},
    {"autoPilotSpeed", PayloadMap::numbers, std::nullopt, "0.5"},
    {"autoPilotEnabled", PayloadMap::bools, std::nullopt, "false"},
    {"tint", PayloadMap::colors, std::nullopt, "1, 1, 1"},
    {"tickerBands", PayloadMap::strings, Theme::ticker, "*"},
    {"tickerSelectedBandIndex", PayloadMap::numbers, Theme::ticker, "0"},
    {"tickerBackgroundColor", PayloadMap::colors, Theme::ticker, "0.02, 0.025, 0.035, 0.55"},
    {"weatherLiveSyncEnabled", PayloadMap::bools, Theme::weather, "false"},
    {"rainEnabled", PayloadMap::bools, Theme::weather, "true"},
    {"snowEnabled", PayloadMap::bools, Theme::weather, "false"},
    {"fogEnabled", PayloadMap::bools, Theme::weather, "true"},
    {"sunEnabled", PayloadMap::bools, Theme::weather, "false"},
    {"lightningEnabled", PayloadMap::bools, Theme::weather, "false"},
    {"rainSplashEnabled", PayloadMap::bools, Theme::weather, "true"},
    {"weatherSharedWindDirection", PayloadMap::numbers, Theme::weather, "80"},
    {"weatherSharedWindSpeed", PayloadMap::numbers, Theme::weather, "1"},
    {"weatherSharedTurbulence", PayloadMap::numbers, Theme::weather, "0"},
    {"weatherAmbientDimness", PayloadMap::numbers, Theme::weather, "0.25"},
    {"rainRate", PayloadMap::numbers, Theme::weather, "1.6"},
    {"rainDropLength", PayloadMap::numbers, Theme::weather, "1.2"},
    {"rainDropThickness", PayloadMap::numbers, Theme::weather, "1.0"},
    {"rainFallSpeed", PayloadMap::numbers, Theme::weather, "5.0"},
    {"rainSplash", PayloadMap::numbers, Theme::weather, "50"},
    {"rainSplashSize", PayloadMap::numbers, Theme::weather, "1.7"},
    {"rainSplashSpread", PayloadMap::numbers, Theme::weather, "0.8"},
    {"rainSplashVerticalSpread", PayloadMap::numbers, Theme::weather, "1.2"},
    {"rainSplashSpeed", PayloadMap::numbers, Theme::weather, "1.2"},
    {"rainSplashGravity", PayloadMap::numbers, Theme::weather, "0.6"},
    {"snowRate", PayloadMap::numbers, Theme::weather, "0.96"},
    {"snowParticleSize", PayloadMap::numbers, Theme::weather, "1.28"},
    {"snowFallSpeed", PayloadMap::numbers, Theme::weather, "2.6"},
    {"snowFlutter", PayloadMap::numbers, Theme::weather, "0.3"},
    {"snowAccumulate", PayloadMap::numbers, Theme::weather, "0.8"},
    {"snowMelt", PayloadMap::numbers, Theme::weather, "0.1"},
    {"snowBrightness", PayloadMap::numbers, Theme::weather, "1.0"},
    {"fogSpeed", PayloadMap::numbers, Theme::weather, "0.1"},
    {"fogGlow", PayloadMap::numbers, Theme::weather, "0.1"},
    {"fogBrightness", PayloadMap::numbers, Theme::weather, "0.9"},
    {"fogCoverage", PayloadMap::numbers, Theme::weather, "0.18"},
    {"fogParticleCoverage", PayloadMap::numbers, Theme::weather, "0.35"},
    {"fogParticleVisibility", PayloadMap::numbers, Theme::weather, "0.3"},
    {"sunPositionX", PayloadMap::numbers, Theme::weather, "0.88"},
    {"sunPositionY", PayloadMap::numbers, Theme::weather, "0.12"},
    {"sunIntensity", PayloadMap::numbers, Theme::weather, "0.75"},
    {"sunBrightness", PayloadMap::numbers, Theme::weather, "1.0"},
    {"sunRadius", PayloadMap::numbers, Theme::weather, "0.28"},
    {"sunSoftness", PayloadMap::numbers, Theme::weather, "0.82"},
    {"sunWarmth", PayloadMap::numbers, Theme::weather, "0.62"},
    {"lightningFrequency", PayloadMap::numbers, Theme::weather, "0.6"},
    {"lightningFlashIntensity", PayloadMap::numbers, Theme::weather, "0.8"},
    {"lightningBoltLength", PayloadMap::numbers, Theme::weather, "0.55"},
    {"lightningBranchComplexity", PayloadMap::numbers, Theme::weather, "0.5"},
    {"lightningThickness", PayloadMap::numbers, Theme::weather, "1.8"},
    {"lightningDecay", PayloadMap::numbers, Theme::weather, "0.4"},
    {"fogColor", PayloadMap::colors, Theme::weather, "0.7, 0.8, 0.92"},
    {"sunColor", PayloadMap::colors, Theme::weather, "1.0, 0.93, 0.8"},
    {"mathPreset", PayloadMap::strings, Theme::math, "sineCosine"},
    {"mathCustomXExpression", PayloadMap::strings, Theme::math, ""},
    {"mathCustomYExpression", PayloadMap::strings, Theme::math, ""},
    {"mathUseCustomFunction", PayloadMap::bools, Theme::math, "false"},
    {"mathA", PayloadMap::numbers, Theme::math, "1.0"},
    {"mathB", PayloadMap::numbers, Theme::math, "2.0"},
    {"mathC", PayloadMap::numbers, Theme::math, "0.75"},
    {"mathD", PayloadMap::numbers, Theme::math, "3.0"},
    {"mathE", PayloadMap::numbers, Theme::math, "1.0"},
    {"mathScale", PayloadMap::numbers, Theme::math, "0.85"},
    {"mathThickness", PayloadMap::numbers, Theme::math, "0.2"},
    {"mathContrast", PayloadMap::numbers, Theme::math, "1.2"},
    {"mathFlowSpeed", PayloadMap::numbers, Theme::math, "1.0"},
    {"mathRotation", PayloadMap::numbers, Theme::math, "0.0"},
    {"helixRadius", PayloadMap::numbers, Theme::helix, "0.3"},
    {"helixPitch", PayloadMap::numbers, Theme::helix, "2.8"},
    {"helixStrandThickness", PayloadMap::numbers, Theme::helix, "0.22"},
    {"helixTwistSpeed", PayloadMap::numbers, Theme::helix, "0.8"},
    {"helixPhaseOffset", PayloadMap::numbers, Theme::helix, "0"},
    {"helixRotation", PayloadMap::numbers, Theme::helix, "1.0"},
    {"helixDepthShading", PayloadMap::numbers, Theme::helix, "1.2"},
    {"helixWobble", PayloadMap::numbers, Theme::helix, "0.03"},
    {"helixDistanceToCamera", PayloadMap::numbers, Theme::helix, "0.5"},
    {"helixStrandColor", PayloadMap::colors, Theme::helix, "0.38, 0.84, 0.98"},
    {"helixSelectedInstanceIndex", PayloadMap::numbers, Theme::helix, "0"},
    {"helixInstances", PayloadMap::strings, Theme::helix, "*"},
    {"gardenBreezePower", PayloadMap::numbers, Theme::garden, "1.6"},
    {"gardenWateringGrowthRate", PayloadMap::numbers, Theme::garden, "0.05"},
    {"gardenSelectedInstanceIndex", PayloadMap::numbers, Theme::garden, "0"},
    {"gardenWateringCanPositionX", PayloadMap::numbers, Theme::garden, "0.82"},
    {"gardenWateringCanPositionY", PayloadMap::numbers, Theme::garden, "-0.77"},
    {"gardenWateringCanScale", PayloadMap::numbers, Theme::garden, "0.5"},
    {"gardenWateringCanColor", PayloadMap::colors, Theme::garden, "0.949, 0.6078, 0.6078"},
    {"gardenVaseColor", PayloadMap::colors, Theme::garden, "248/255, 218/255, 159/255"},
    {"gardenInstances", PayloadMap::strings, Theme::garden, "*"},
    {"gardenWateringCanVisible", PayloadMap::bools, Theme::garden, "false"},
    {"spaceBlackHolePositionX", PayloadMap::numbers, Theme::space, "0.72"},
    {"spaceBlackHolePositionY", PayloadMap::numbers, Theme::space, "0.48"},
    {"spaceBlackHoleRadius", PayloadMap::numbers, Theme::space, "0.16"},
    {"spaceLensingStrength", PayloadMap::numbers, Theme::space, "2.78"},
    {"spaceLensingFalloff", PayloadMap::numbers, Theme::space, "2.3"},
    {"spacePhotonRingIntensity", PayloadMap::numbers, Theme::space, "3.5"},
    {"spaceDiskInnerRadius", PayloadMap::numbers, Theme::space, "1.02"},
    {"spaceDiskOuterRadius", PayloadMap::numbers, Theme::space, "3.2"},
    {"spaceDiskThickness", PayloadMap::numbers, Theme::space, "0.6"},
    {"spaceDiskSpin", PayloadMap::numbers, Theme::space, "1.26"},
    {"spaceDiskTurbulence", PayloadMap::numbers, Theme::space, "1.2"},
    {"spaceDiskInclination", PayloadMap::numbers, Theme::space, "0.8"},
    {"spaceGasCloudDensity", PayloadMap::numbers, Theme::space, "0.7"},
    {"spaceGasCloudScale", PayloadMap::numbers, Theme::space, "2.3"},
    {"spaceStarDensity", PayloadMap::numbers, Theme::space, "0.44"},
    {"spaceStarSize", PayloadMap::numbers, Theme::space, "1.06"},
    {"spaceExposure", PayloadMap::numbers, Theme::space, "0.75"},
    {"spaceBloom", PayloadMap::numbers, Theme::space, "0.55"},
    {"spaceQuality", PayloadMap::numbers, Theme::space, "0.62"},
    {"spaceTimeScale", PayloadMap::numbers, Theme::space, "0.3"},
    {"spaceColorTemperature", PayloadMap::numbers, Theme::space, "0.45"},
    {"spaceLensedArcIntensity", PayloadMap::numbers, Theme::space, "2.2"},
    {"spaceLensedArcThickness", PayloadMap::numbers, Theme::space, "0.55"},
    {"spaceViewElevation", PayloadMap::numbers, Theme::space, "0"},
    {"spaceViewAzimuth", PayloadMap::numbers, Theme::space, "0"},
    {"spaceInfallSpeed", PayloadMap::numbers, Theme::space, "0.1"},
    {"spaceStarDisappearThreshold", PayloadMap::numbers, Theme::space, "0.14"},
    {"spaceStarColor", PayloadMap::colors, Theme::space, "1.0, 0.99, 0.97"},
    {"spaceCloudColor", PayloadMap::colors, Theme::space, "0.4, 0.55, 0.88"},
    {"spaceAdaptiveQualityEnabled", PayloadMap::bools, Theme::space, "true"},
    {"spaceCameraAutopilotEnabled", PayloadMap::bools, Theme::space, "false"},
    {"spaceCameraMovesIntoStars", PayloadMap::bools, Theme::space, "false"},
    {"spaceStarStretch", PayloadMap::numbers, Theme::space, "0"},
    {"spaceBackgroundOpacity", PayloadMap::numbers, Theme::space, "1"},
    {"liquidGlassImagePath", PayloadMap::strings, Theme::liquidGlass, ""},
    {"liquidGlassImageSizing", PayloadMap::strings, Theme::liquidGlass, "fill"},
    {"liquidGlassClearTintMode", PayloadMap::strings, Theme::liquidGlass, "clear"},
    {"liquidGlassAutopilotAssist", PayloadMap::bools, Theme::liquidGlass, "false"},
    {"liquidGlassRefraction", PayloadMap::numbers, Theme::liquidGlass, "0.02"},
    {"liquidGlassEdgeLensing", PayloadMap::numbers, Theme::liquidGlass, "0.34"},
    {"liquidGlassFresnel", PayloadMap::numbers, Theme::liquidGlass, "0.42"},
    {"liquidGlassSpecular", PayloadMap::numbers, Theme::liquidGlass, "0.28"},
    {"liquidGlassChromaticAberration", PayloadMap::numbers, Theme::liquidGlass, "0.002"},
    {"liquidGlassSurfaceScale", PayloadMap::numbers, Theme::liquidGlass, "1.4"},
    {"liquidGlassSurfaceSpeed", PayloadMap::numbers, Theme::liquidGlass, "0.24"},
    {"liquidGlassRippleAmplitude", PayloadMap::numbers, Theme::liquidGlass, "0.23"},
    {"liquidGlassRippleFrequency", PayloadMap::numbers, Theme::liquidGlass, "1.65"},
    {"liquidGlassRippleDecay", PayloadMap::numbers, Theme::liquidGlass, "1.18"},
    {"liquidGlassCursorRadius", PayloadMap::numbers, Theme::liquidGlass, "0.24"},
    {"liquidGlassCursorResponse", PayloadMap::numbers, Theme::liquidGlass, "1.7"},
    {"liquidGlassBlur", PayloadMap::numbers, Theme::liquidGlass, "0.4"},
    {"liquidGlassContrastBoost", PayloadMap::numbers, Theme::liquidGlass, "1.08"},
    {"liquidGlassTintOpacity", PayloadMap::numbers, Theme::liquidGlass, "0.18"},
    {"liquidGlassBrightness", PayloadMap::numbers, Theme::liquidGlass, "1.0"},
    {"liquidGlassSaturation", PayloadMap::numbers, Theme::liquidGlass, "1.04"},
    {"liquidGlassLensEnabled", PayloadMap::bools, Theme::liquidGlass, "true"},
    {"liquidGlassLensShape", PayloadMap::strings, Theme::liquidGlass, "circle"},
    {"liquidGlassLensSFSymbol", PayloadMap::strings, Theme::liquidGlass, "drop.fill"},
    {"liquidGlassLensSize", PayloadMap::numbers, Theme::liquidGlass, "0.05"},
    {"liquidGlassLensCornerRadius", PayloadMap::numbers, Theme::liquidGlass, "0.3"},
    {"liquidGlassLensEdgeSoftness", PayloadMap::numbers, Theme::liquidGlass, "0.075"},
    {"liquidGlassLensCutIntensity", PayloadMap::numbers, Theme::liquidGlass, "0.55"},
    {"liquidGlassLensMagnification", PayloadMap::numbers, Theme::liquidGlass, "1.6"},
    {"liquidGlassLensRefractionBoost", PayloadMap::numbers, Theme::liquidGlass, "2.4"},
    {"liquidGlassLensShowBorder", PayloadMap::bools, Theme::liquidGlass, "false"},
    {"liquidGlassLensBorderWidth", PayloadMap::numbers, Theme::liquidGlass, "0.003"},
    {"tidePrimaryPeriod", PayloadMap::numbers, Theme::tide, "20"},
    {"tideSecondaryPeriod", PayloadMap::numbers, Theme::tide, "18.2"},
    {"tideWaveAmplitude", PayloadMap::numbers, Theme::tide, "2.0"},
    {"tidePhaseOffset", PayloadMap::numbers, Theme::tide, "0"},
    {"tideShorelineDamping", PayloadMap::numbers, Theme::tide, "0.55"},
    {"tideFoamThreshold", PayloadMap::numbers, Theme::tide, "0.62"},
    {"tideRefractionStrength", PayloadMap::numbers, Theme::tide, "0.5"},
    {"tideBeatSharpness", PayloadMap::numbers, Theme::tide, "1.43"},
    {"tideDepthGradient", PayloadMap::numbers, Theme::tide, "1.15"},
    {"tideLongshoreDrift", PayloadMap::numbers, Theme::tide, "0"},
    {"tideMoonPull", PayloadMap::numbers, Theme::tide, "0.4"},
    {"tideFoamPersistence", PayloadMap::numbers, Theme::tide, "0.2"},
    {"tideBreathingSync", PayloadMap::bools, Theme::tide, "true"},
    {"neonText", PayloadMap::strings, Theme::neon, "Halcyonite"},
    {"neonFontName", PayloadMap::strings, Theme::neon, "TimesNewRomanPSMT"},
    {"neonWireStyle", PayloadMap::strings, Theme::neon, "single"},
    {"neonFontSize", PayloadMap::numbers, Theme::neon, "140"},
    {"neonFlickerEnabled", PayloadMap::bools, Theme::neon, "true"},
    {"neonFlickerAmount", PayloadMap::numbers, Theme::neon, "0.2"},
    {"neonGlowIntensity", PayloadMap::numbers, Theme::neon, "0.85"},
    {"neonTubeThickness", PayloadMap::numbers, Theme::neon, "1.0"},
    {"neonWireThickness", PayloadMap::numbers, Theme::neon, "0.8"},
    {"neonPulseSpeed", PayloadMap::numbers, Theme::neon, "0.7"},
    {"neonJitterAmount", PayloadMap::numbers, Theme::neon, "0.25"},
    {"neonScanlineAmount", PayloadMap::numbers, Theme::neon, "0.4"},
    {"neonWireColorMix", PayloadMap::numbers, Theme::neon, "0.7"},
    {"neonFloatingEnabled", PayloadMap::bools, Theme::neon, "false"},
    {"neonFloatingSpeed", PayloadMap::numbers, Theme::neon, "0.4"},
    {"neonFloatingAmplitude", PayloadMap::numbers, Theme::neon, "0.15"},
    {"neonRotationEnabled", PayloadMap::bools, Theme::neon, "false"},
    {"neonRotationSpeed", PayloadMap::numbers, Theme::neon, "0.3"},
    {"neonRotationAmount", PayloadMap::numbers, Theme::neon, "0.1"},
    {"neonStaticAngle", PayloadMap::numbers, Theme::neon, "0"},
    {"contourLineDensity", PayloadMap::numbers, Theme::contour, "0.65"},
    {"contourLineWidth", PayloadMap::numbers, Theme::contour, "0.8"},
    {"contourDamping", PayloadMap::numbers, Theme::contour, "3.6"},
    {"contourCursorForce", PayloadMap::numbers, Theme::contour, "1.0"},
    {"smokeDensity", PayloadMap::numbers, Theme::smoke, "1.1"},
    {"smokeCoverage", PayloadMap::numbers, Theme::smoke, "0.65"},
    {"smokeCloudDominance", PayloadMap::numbers, Theme::smoke, "1.0"},
    {"smokeSoftness", PayloadMap::numbers, Theme::smoke, "0.8"},
    {"smokeTurbulence", PayloadMap::numbers, Theme::smoke, "0.95"},
    {"smokeGlow", PayloadMap::numbers, Theme::smoke, "1.0"},
    {"smokeParticleCoverage", PayloadMap::numbers, Theme::smoke, "0.7"},
    {"smokeParticleVisibility", PayloadMap::numbers, Theme::smoke, "0.9"},
    {"magneticMode", PayloadMap::strings, Theme::magnetic, "classic"},
    {"magneticFilingDensity", PayloadMap::numbers, Theme::magnetic, "0.3"},
    {"magneticFilingLength", PayloadMap::numbers, Theme::magnetic, "1.1"},
    {"magneticFilingThickness", PayloadMap::numbers, Theme::magnetic, "2.0"},
    {"magneticCursorMagnetism", PayloadMap::numbers, Theme::magnetic, "1.15"},
    {"magneticFilamentSharpness", PayloadMap::numbers, Theme::magnetic, "0.58"},
    {"magneticLightIntensity", PayloadMap::numbers, Theme::magnetic, "0.3"},
    {"magneticLightRadius", PayloadMap::numbers, Theme::magnetic, "0.22"},
    {"magneticHoverGlowEnabled", PayloadMap::bools, Theme::magnetic, "true"},
    {"magneticFilamentColor", PayloadMap::colors, Theme::magnetic, "0.8, 0.87, 0.96, 1.0"},
    {"glyphItemSource", PayloadMap::strings, Theme::glyphs, "sfSymbol"},
    {"glyphEmoji", PayloadMap::strings, Theme::glyphs, "✨"},
    {"glyphSFSymbol", PayloadMap::strings, Theme::glyphs, "leaf"},
    {"glyphShape", PayloadMap::strings, Theme::glyphs, "circle"},
    {"glyphLetter", PayloadMap::strings, Theme::glyphs, "A"},
    {"glyphLetterUppercase", PayloadMap::bools, Theme::glyphs, "true"},
    {"glyphDensity", PayloadMap::numbers, Theme::glyphs, "0.25"},
    {"glyphBaseSize", PayloadMap::numbers, Theme::glyphs, "1.0"},
    {"glyphSizeRandomness", PayloadMap::numbers, Theme::glyphs, "0"},
    {"glyphHoverScale", PayloadMap::numbers, Theme::glyphs, "0.4"},
    {"glyphHoverGlowEnabled", PayloadMap::bools, Theme::glyphs, "true"},
    {"glyphScaleEnabled", PayloadMap::bools, Theme::glyphs, "true"},
    {"glyphNeighborRadius", PayloadMap::numbers, Theme::glyphs, "0.22"},
    {"glyphNeighborInfluence", PayloadMap::numbers, Theme::glyphs, "0.55"},
    {"glyphNeighborEnabled", PayloadMap::bools, Theme::glyphs, "true"},
    {"glyphMotionInfluence", PayloadMap::numbers, Theme::glyphs, "0.85"},
    {"glyphLookAtStrength", PayloadMap::numbers, Theme::glyphs, "0.65"},
    {"glyphLookAtEnabled", PayloadMap::bools, Theme::glyphs, "true"},
    {"glyphEmojiUseTint", PayloadMap::bools, Theme::glyphs, "false"},
    {"asciiMode", PayloadMap::strings, Theme::ascii, "random"},
    {"asciiCharsetMode", PayloadMap::strings, Theme::ascii, "optimized"},
    {"asciiCharsetPreset", PayloadMap::strings, Theme::ascii, "balanced"},
    {"asciiCharset", PayloadMap::strings, Theme::ascii, " .:-=+*#%@"},
    {"asciiFontName", PayloadMap::strings, Theme::ascii, "Menlo"},
    {"asciiImageSizing", PayloadMap::strings, Theme::ascii, "scaleToFit"},
    {"asciiImagePath", PayloadMap::strings, Theme::ascii, ""},
    {"asciiDensity", PayloadMap::numbers, Theme::ascii, "0.9"},
    {"asciiBaseSize", PayloadMap::numbers, Theme::ascii, "0.9"},
    {"asciiSizeRandomness", PayloadMap::numbers, Theme::ascii, "0"},
    {"asciiHoverScale", PayloadMap::numbers, Theme::ascii, "0.25"},
    {"asciiHoverGlowEnabled", PayloadMap::bools, Theme::ascii, "true"},
    {"asciiHoverShuffleSpeed", PayloadMap::numbers, Theme::ascii, "9.0"},
    {"asciiHoverShuffleRadius", PayloadMap::numbers, Theme::ascii, "0.05"},
    {"asciiImageHoverShuffleEnabled", PayloadMap::bools, Theme::ascii, "true"},
    {"asciiMotionInfluence", PayloadMap::numbers, Theme::ascii, "0.85"},
    {"asciiFocusRadius", PayloadMap::numbers, Theme::ascii, "0.18"},
    {"asciiPulseAmount", PayloadMap::numbers, Theme::ascii, "0.16"},
    {"asciiOpacity", PayloadMap::numbers, Theme::ascii, "1.0"},
    {"asciiImageAutoLevels", PayloadMap::bools, Theme::ascii, "true"},
    {"asciiImageBlackPoint", PayloadMap::numbers, Theme::ascii, "0"},
    {"asciiImageWhitePoint", PayloadMap::numbers, Theme::ascii, "1.0"},
    {"asciiImageGamma", PayloadMap::numbers, Theme::ascii, "1.0"},
    {"pulseDensity", PayloadMap::numbers, Theme::pulse, "1.05"},
    {"pulseThickness", PayloadMap::numbers, Theme::pulse, "0.15"},
    {"pulsePropagationSpeed", PayloadMap::numbers, Theme::pulse, "0.53"},
    {"pulseDamping", PayloadMap::numbers, Theme::pulse, "0.47"},
    {"pulseGlow", PayloadMap::numbers, Theme::pulse, "0.68"},
    {"pulseTurbulence", PayloadMap::numbers, Theme::pulse, "0.7"},
    {"pulseFill", PayloadMap::numbers, Theme::pulse, "0.37"},
    {"pulseCursorResponse", PayloadMap::numbers, Theme::pulse, "1.34"},
    {"pulseCenterInAutopilot", PayloadMap::bools, Theme::pulse, "true"},
    {"netDensity", PayloadMap::numbers, Theme::net, "0.91"},
    {"netLineThickness", PayloadMap::numbers, Theme::net, "0.1"},
    {"netHoleSize", PayloadMap::numbers, Theme::net, "1.944"},
    {"netHoleVariation", PayloadMap::numbers, Theme::net, "0"},
    {"netShape", PayloadMap::strings, Theme::net, "square"},
    {"netNeighborEffect", PayloadMap::numbers, Theme::net, "1.25"},
    {"netCursorInfluence", PayloadMap::numbers, Theme::net, "1.1"},
    {"netDamping", PayloadMap::numbers, Theme::net, "1.125"},
    {"netAutoWaveIntensity", PayloadMap::numbers, Theme::net, "0.35"},
    {"netAutoWaveSpeed", PayloadMap::numbers, Theme::net, "0.9"},
    {"netColor", PayloadMap::colors, Theme::net, "0.32, 0.32, 0.32"},
    {"videoFilePath", PayloadMap::strings, Theme::video, ""},
    {"videoScaleMode", PayloadMap::strings, Theme::video, "fill"},
    {"videoQualityPreset", PayloadMap::strings, Theme::video, "balanced"},
    {"videoMuted", PayloadMap::bools, Theme::video, "true"},
    {"videoLoopEnabled", PayloadMap::bools, Theme::video, "true"},
    {"videoPlaybackSpeed", PayloadMap::numbers, Theme::video, "1.0"},
    {"videoVolume", PayloadMap::numbers, Theme::video, "0"},
    {"videoDimAmount", PayloadMap::numbers, Theme::video, "0"},
};

// Turns one number from a golden row into a float and records a test failure when no number can be
// read. A ratio is split at its first slash and both sides go through this function again: 248/255
// becomes 248 and 255, both exact as floats, and a single division rounds the quotient to about
// 0.97255.
float parseNumber(std::string_view text)
{
    // "248/255" is the float nearest to that ratio, as the records define it.
    if (const auto slash = text.find('/'); slash != std::string_view::npos)
        return parseNumber(text.substr(0, slash)) / parseNumber(text.substr(slash + 1));
    // std::from_chars, unlike strtof, does not skip leading blanks. parseComponents cuts "1, 1, 1"
    // at the commas and leaves " 1" as the second piece, which would be rejected without this
    // loop.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // from_chars leaves its target untouched when nothing can be read, so such text comes back as
    // 0 with the failure already recorded.
    float value = 0.0f;
    // Parsing does not depend on the locale and gives the nearest float, so "0.35" becomes the
    // same value as the literal 0.35f. That is what lets the default test compare floats with
    // plain equality.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A fatal ASSERT cannot be used here, since it returns without a value and so compiles only in
    // void functions. The caller carries on with the returned value.
    EXPECT_EQ(result.ec, std::errc()) << text;
    return value;
}

// Splits at commas and keeps the order of the pieces. For "1, 1, 1" the length is 7 and the commas
// stand at 1 and 4, so the pieces start at 0, 2 and 5; after the last one start becomes 8 and the
// loop ends with three components.
std::vector<float> parseComponents(std::string_view text)
{
    std::vector<float> components;
    std::size_t start = 0;
    // The comparison includes text.size() so that a comma at the very end still yields an empty
    // last piece, which parseNumber reports, instead of being passed over. Empty text yields one
    // such piece too. With start equal to the size substr is still valid; beyond it substr would
    // throw.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        // The last piece has no comma after it and runs to the end of the text.
        const auto end = comma == std::string_view::npos ? text.size() : comma;
        components.push_back(parseNumber(text.substr(start, end - start)));
        // Steps over the comma. After the last piece this is one more than the size, which is what
        // ends the loop.
        start = end + 1;
    }
    return components;
}

// Groups are compared as text so that a mismatch prints names instead of enum values. An empty
// group stands for the keys carried by every theme.
std::string groupName(const std::optional<Theme>& group)
{
    return group ? std::string(rawValue(*group)) : std::string("common");
}

// Finds the group of a key by comparing addresses, not texts. This relies on commonPayloadKeys,
// themePayloadKeys and allPayloadKeys handing out the same stored objects; a group that returned
// copies would make the search fail for its keys. The common keys are searched first, so a key
// listed there counts as common even if a theme lists it too.
std::optional<Theme> groupOf(const PayloadKey* key)
{
    // k has to be a reference: a copy would have an address of its own and never match.
    for (const PayloadKey& k : commonPayloadKeys())
        if (&k == key)
            return std::nullopt;
    // A key held by two themes is reported under the first of them in allCases order.
    for (Theme theme : allCases<Theme>())
        for (const PayloadKey& k : themePayloadKeys(theme))
            if (&k == key)
                return theme;
    // Reaching this point means the key was handed in but sits in no group. The result then reads
    // as common, so for a key that the golden list also calls common this recorded failure is the
    // sole sign of the problem.
    ADD_FAILURE() << "key outside every group: " << key->key;
    return std::nullopt;
}

// Three facts together prove that table and golden list hold the same set of keys: no table key
// repeats, each is found in the golden list, and the two counts agree. Map, group and lookup are
// checked for each key on the way.
TEST(PayloadKeyTable, holdsExactlyTheGoldenKeysInTheirMapsAndGroups)
{
    // Guards the golden list itself, so that a row dropped by accident stops the test here rather
    // than looking like an error in the table. 284 is the sum of the per-map counts in the next
    // test, 209 + 33 + 31 + 11.
    ASSERT_EQ(goldenKeys.size(), 284u);
    // The pointers refer into goldenKeys, which is const and lives for the whole run, so its rows
    // do not move while the map is in use.
    std::map<std::string_view, const GoldenKey*> golden;
    // emplace keeps the first row and reports false for a repeated key. Without this check one
    // repeated row would vanish in the map, and the final count would be compared with 283 instead
    // of 284.
    for (const GoldenKey& g : goldenKeys)
        ASSERT_TRUE(golden.emplace(g.key, &g).second) << "golden list repeats " << g.key;

    // Holds views, not copies, so the key texts in the table have to stay alive while the loop
    // runs.
    std::set<std::string_view> seen;
    for (const PayloadKey* key : allPayloadKeys()) {
        // Adds the key's name to the failures recorded in this pass, including the one raised
        // inside groupOf. The equality checks below would otherwise print bare values.
        SCOPED_TRACE(std::string(key->key));
        // insert reports false when the text is already present, so two entries with one key are
        // caught even if their maps or groups differ.
        EXPECT_TRUE(seen.insert(key->key).second) << "key appears twice";
        const auto it = golden.find(key->key);
        // Fatal because the next lines dereference the iterator. It ends the whole test, so keys
        // after the first unknown one are not examined in that run.
        ASSERT_NE(it, golden.end()) << "key not in the stored format";
        EXPECT_EQ(key->map, it->second->map);
        // groupOf derives the group from where the table stores the key, while the golden row
        // states it independently.
        EXPECT_EQ(groupName(groupOf(key)), groupName(it->second->group));
        // Looking up the key's text has to lead back to this very entry. Pointers are compared, so
        // a lookup that returned a copy, or another entry with equal text, would fail.
        EXPECT_EQ(findPayloadKey(key->key), key);
    }
    // Each key in seen was found in the golden list, so equal sizes leave no golden key unmatched.
    // A shortfall, for example 283 against 284, means the table lacks a key.
    EXPECT_EQ(seen.size(), golden.size());
}

// Takes its totals straight from the table without using goldenKeys, so a change made to both the
// table and the golden list still has to be confirmed here in numbers.
TEST(PayloadKeyTable, countsPerMapAndPerTheme)
{
    std::map<PayloadMap, int> perMap;
    // operator[] creates an absent count as 0 before the increment, so a map without keys would
    // simply compare as 0 below.
    for (const PayloadKey* key : allPayloadKeys())
        ++perMap[key->map];
    EXPECT_EQ(perMap[PayloadMap::numbers], 209);
    EXPECT_EQ(perMap[PayloadMap::bools], 33);
    EXPECT_EQ(perMap[PayloadMap::strings], 31);
    // Nine of the eleven colors have three components; the other two are the four-component keys
    // named in the colour test.
    EXPECT_EQ(perMap[PayloadMap::colors], 11);

    // A captured payload holds the five common keys plus its theme's group.
    const std::map<Theme, std::size_t> captured = {
        {Theme::ticker, 8}, {Theme::weather, 54},     {Theme::math, 19},   {Theme::helix, 17}, {Theme::garden, 15},
        {Theme::space, 39}, {Theme::liquidGlass, 37}, {Theme::tide, 18},   {Theme::neon, 25},  {Theme::contour, 9},
        {Theme::smoke, 13}, {Theme::magnetic, 15},    {Theme::glyphs, 24}, {Theme::ascii, 28}, {Theme::pulse, 14},
        {Theme::net, 16},   {Theme::video, 13},
    };
    // The sums below contain this count, so a sixth common key would shift each of them by one;
    // this line points to the cause.
    EXPECT_EQ(commonPayloadKeys().size(), 5u);
    // Weather, for example, expects 54: the 5 common keys plus 49 of its own. Less the shared 5,
    // the counts in captured add up to 279, and 279 + 5 gives the 284 keys of the golden list.
    for (const auto& [theme, count] : captured)
        EXPECT_EQ(commonPayloadKeys().size() + themePayloadKeys(theme).size(), count) << rawValue(theme);
}

// A lookup that finds nothing returns nullptr. The capitalised spellings differ from stored keys
// in their first letter alone, so a lookup that ignored case would be caught here.
TEST(PayloadKeyTable, keysAreCaseSensitive)
{
    // The weather record's capitalised member has a lower-case key.
    EXPECT_EQ(findPayloadKey("LightningEnabled"), nullptr);
    // Shows that the refusal above comes from the capital letter and not from the key being
    // absent.
    ASSERT_NE(findPayloadKey("lightningEnabled"), nullptr);
    EXPECT_EQ(findPayloadKey("MasterIntensity"), nullptr);
    EXPECT_EQ(findPayloadKey(""), nullptr);
}

// Starts from the golden rows and looks each one up, the opposite direction to the set test. A
// default-built SettingsValues is read through each key's own read function, so a key tied to the
// wrong member shows up when that member's default differs.
TEST(PayloadKeyTable, everyKeyReadsTheRecordDefaultInItsMap)
{
    const SettingsValues defaults;
    for (const GoldenKey& g : goldenKeys) {
        SCOPED_TRACE(std::string(g.key));
        const PayloadKey* key = findPayloadKey(g.key);
        ASSERT_NE(key, nullptr);
        const PayloadValue value = key->read(defaults);
        // The kind of the value must agree with the map the key claims. The switch relies on this,
        // since std::get throws std::bad_variant_access when asked for another alternative, so the
        // check is fatal.
        ASSERT_EQ(mapOf(value), key->map);
        // Three rows carry the star: tickerBands, helixInstances and gardenInstances. Their
        // defaults are JSON texts, and here their kind alone is checked. The comparison is with
        // the whole text, so the asciiCharset default, which merely contains a star, is still
        // compared in full.
        if (g.defaultValue == "*")
            continue;
        switch (key->map) {
        // Exact equality works because the golden decimal is parsed to its nearest float. A
        // tolerance would hide small edits, such as 0.53 becoming 0.5300001.
        case PayloadMap::numbers: EXPECT_EQ(std::get<float>(value), parseNumber(g.defaultValue)); break;
        // The word true is the one text that counts as true; other text in a bools row means false
        // is expected.
        case PayloadMap::bools: EXPECT_EQ(std::get<bool>(value), g.defaultValue == "true"); break;
        // toStdString gives UTF-8, so a default outside ASCII, such as that of glyphEmoji, is
        // compared byte by byte with the literal in the golden list.
        case PayloadMap::strings: EXPECT_EQ(std::get<QString>(value).toStdString(), std::string(g.defaultValue)); break;
        // Vector equality covers the length as well as the values, so a color that gained or lost
        // a component fails even if the rest agree. gardenVaseColor, written as three ratios, goes
        // through the slash branch of parseNumber.
        case PayloadMap::colors: EXPECT_EQ(std::get<std::vector<float>>(value), parseComponents(g.defaultValue)); break;
        }
    }
}

// States the component count apart from the golden texts. The two exceptions carry a fourth value,
// 0.55 for the ticker background and 1.0 for the filament, which code assuming three components
// would lose.
TEST(PayloadKeyTable, colourKeysCarryThreeComponentsExceptFilamentAndTickerBackground)
{
    const SettingsValues defaults;
    for (const PayloadKey* key : allPayloadKeys()) {
        // The std::get below asks for a component vector, which the other three maps do not hold.
        if (key->map != PayloadMap::colors)
            continue;
        // A new four-component key has to be named here, or it is expected to have three.
        const bool four = key->key == "magneticFilamentColor" || key->key == "tickerBackgroundColor";
        EXPECT_EQ(std::get<std::vector<float>>(key->read(defaults)).size(), four ? 4u : 3u) << key->key;
    }
}

} // namespace
} // namespace halcyonite
