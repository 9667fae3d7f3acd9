/*
 * Holds one constant table of key text, minimum, maximum and fallback, and offers it in two ways:
 * whole, in row order, or one row at a time by key text. The lookup uses a hash map that is filled
 * from the table on the first call and kept from then on. The map stores pointers into the table
 * and views of its string literals, so returned rows stay valid for the whole run. The code only
 * reports the numbers; clamping is left to whoever asks.
 */
#include "settings/PayloadKeyRange.h"

#include <array>
#include <unordered_map>

namespace halcyonite {

namespace {

// In the order of the uniform block.
constexpr PayloadKeyRange ranges[] = {
    {"autoPilotSpeed", 0.0f, 10.0f, 0.5f},
    {"smokeDensity", 0.0f, 5.0f, 1.1f},
    {"smokeCoverage", 0.0f, 1.0f, 0.65f},
    {"smokeCloudDominance", 0.0f, 5.0f, 1.0f},
    {"smokeSoftness", 0.05f, 3.0f, 0.8f},
    {"smokeTurbulence", 0.0f, 3.0f, 0.95f},
    {"smokeGlow", 0.0f, 4.0f, 1.0f},
    {"smokeParticleCoverage", 0.0f, 1.0f, 0.7f},
    {"smokeParticleVisibility", 0.0f, 3.0f, 0.9f},
    {"magneticFilingDensity", 0.02f, 4.0f, 0.3f},
    {"magneticFilingLength", 0.05f, 40.0f, 1.1f},
    {"magneticFilingThickness", 0.1f, 16.0f, 2.0f},
    {"magneticCursorMagnetism", 0.0f, 5.0f, 1.15f},
    {"magneticFilamentSharpness", 0.05f, 2.0f, 0.58f},
    {"magneticLightIntensity", 0.0f, 3.0f, 0.3f},
    {"magneticLightRadius", 0.02f, 1.0f, 0.22f},
    {"glyphDensity", 0.02f, 4.0f, 0.25f},
    {"glyphBaseSize", 0.05f, 4.0f, 1.0f},
    {"glyphSizeRandomness", 0.0f, 1.0f, 0.0f},
    {"glyphHoverScale", 0.0f, 4.0f, 0.4f},
    {"glyphNeighborRadius", 0.02f, 1.0f, 0.22f},
    {"glyphNeighborInfluence", 0.0f, 3.0f, 0.55f},
    {"glyphMotionInfluence", 0.0f, 3.0f, 0.85f},
    {"glyphLookAtStrength", 0.0f, 1.0f, 0.65f},
    {"asciiDensity", 0.1f, 4.0f, 0.9f},
    {"asciiBaseSize", 0.05f, 4.0f, 0.9f},
    {"asciiSizeRandomness", 0.0f, 1.0f, 0.0f},
    {"asciiHoverScale", 0.0f, 4.0f, 0.25f},
    {"asciiHoverShuffleSpeed", 0.0f, 60.0f, 9.0f},
    {"asciiHoverShuffleRadius", 0.0f, 2.0f, 0.05f},
    {"asciiMotionInfluence", 0.0f, 4.0f, 0.85f},
    {"asciiFocusRadius", 0.01f, 2.0f, 0.18f},
    {"asciiPulseAmount", 0.0f, 2.0f, 0.16f},
    {"asciiOpacity", 0.0f, 2.0f, 1.0f},
    {"asciiImageBlackPoint", 0.0f, 1.0f, 0.0f},
    {"asciiImageWhitePoint", 0.0f, 1.0f, 1.0f},
    {"asciiImageGamma", 0.1f, 10.0f, 1.0f},
    {"liquidGlassRefraction", 0.0f, 0.2f, 0.02f},
    {"liquidGlassEdgeLensing", 0.0f, 2.0f, 0.34f},
    {"liquidGlassFresnel", 0.0f, 2.0f, 0.42f},
    {"liquidGlassSpecular", 0.0f, 2.0f, 0.28f},
    {"liquidGlassChromaticAberration", 0.0f, 0.05f, 0.002f},
    {"liquidGlassSurfaceScale", 0.1f, 6.0f, 1.4f},
    {"liquidGlassSurfaceSpeed", 0.0f, 4.0f, 0.24f},
    {"liquidGlassRippleAmplitude", 0.0f, 3.0f, 0.23f},
    {"liquidGlassRippleFrequency", 0.05f, 12.0f, 1.65f},
    {"liquidGlassRippleDecay", 0.0f, 8.0f, 1.18f},
    {"liquidGlassCursorRadius", 0.01f, 2.0f, 0.24f},
    {"liquidGlassBlur", 0.0f, 2.0f, 0.4f},
    {"liquidGlassContrastBoost", 0.2f, 3.0f, 1.08f},
    {"liquidGlassTintOpacity", 0.0f, 1.0f, 0.18f},
    {"liquidGlassBrightness", 0.0f, 3.0f, 1.0f},
    {"liquidGlassSaturation", 0.0f, 3.0f, 1.04f},
    {"liquidGlassLensSize", 0.002f, 1.0f, 0.05f},
    {"liquidGlassLensCornerRadius", 0.0f, 1.0f, 0.3f},
    {"liquidGlassLensEdgeSoftness", 0.0f, 0.5f, 0.075f},
    {"liquidGlassLensCutIntensity", 0.0f, 2.0f, 0.55f},
    {"liquidGlassLensMagnification", 0.2f, 5.0f, 1.6f},
    {"liquidGlassLensRefractionBoost", 0.0f, 10.0f, 2.4f},
    {"liquidGlassLensBorderWidth", 0.0f, 0.05f, 0.003f},
    {"pulseDensity", 0.05f, 4.0f, 1.05f},
    {"pulseThickness", 0.0f, 3.0f, 0.15f},
    {"pulsePropagationSpeed", 0.02f, 5.0f, 0.53f},
    {"pulseDamping", 0.0f, 4.0f, 0.47f},
    {"pulseGlow", 0.0f, 4.0f, 0.68f},
    {"pulseTurbulence", 0.0f, 2.0f, 0.7f},
    {"pulseFill", 0.0f, 2.0f, 0.37f},
    {"pulseCursorResponse", 0.0f, 6.0f, 1.34f},
    {"netDensity", 0.05f, 6.0f, 0.91f},
    {"netLineThickness", 0.0f, 6.0f, 0.1f},
    {"netHoleSize", 0.1f, 6.0f, 1.944f},
    {"netHoleVariation", 0.0f, 2.0f, 0.0f},
    {"netNeighborEffect", 0.0f, 4.0f, 1.25f},
    {"netCursorInfluence", 0.0f, 6.0f, 1.1f},
    {"netDamping", 0.05f, 6.0f, 1.125f},
    {"netAutoWaveIntensity", 0.0f, 4.0f, 0.35f},
    {"netAutoWaveSpeed", 0.0f, 8.0f, 0.9f},
    {"mathScale", 0.0f, 4.0f, 0.85f},
    {"mathContrast", 0.1f, 6.0f, 1.2f},
    {"mathFlowSpeed", -20.0f, 20.0f, 1.0f},
    {"mathRotation", -1000.0f, 1000.0f, 0.0f},
    {"helixRadius", 0.0f, 3.0f, 0.3f},
    {"helixPitch", 0.05f, 40.0f, 2.8f},
    {"helixStrandThickness", 0.0f, 4.0f, 0.22f},
    {"helixDistanceToCamera", 0.0f, 20.0f, 0.5f},
    {"helixTwistSpeed", -50.0f, 50.0f, 0.8f},
    {"helixPhaseOffset", -1000.0f, 1000.0f, 0.0f},
    {"helixDepthShading", 0.0f, 10.0f, 1.2f},
    {"helixWobble", -2.0f, 2.0f, 0.03f},
    {"helixRotation", -1000.0f, 1000.0f, 1.0f},
    {"tidePrimaryPeriod", 0.5f, 600.0f, 20.0f},
    {"tideSecondaryPeriod", 0.5f, 600.0f, 18.2f},
    {"tideWaveAmplitude", 0.0f, 10.0f, 2.0f},
    {"tidePhaseOffset", -1000.0f, 1000.0f, 0.0f},
    {"tideShorelineDamping", 0.0f, 10.0f, 0.55f},
    {"tideFoamThreshold", 0.0f, 2.0f, 0.62f},
    {"tideRefractionStrength", 0.0f, 5.0f, 0.5f},
    {"tideBeatSharpness", 0.1f, 12.0f, 1.43f},
    {"tideDepthGradient", 0.0f, 10.0f, 1.15f},
    {"tideLongshoreDrift", -10.0f, 10.0f, 0.0f},
    {"tideMoonPull", 0.0f, 4.0f, 0.4f},
    {"tideFoamPersistence", 0.0f, 4.0f, 0.2f},
    {"neonFlickerAmount", 0.0f, 1.0f, 0.2f},
    {"neonGlowIntensity", 0.0f, 4.0f, 0.85f},
    {"neonTubeThickness", 0.05f, 6.0f, 1.0f},
    {"neonWireThickness", 0.05f, 6.0f, 0.8f},
    {"neonPulseSpeed", 0.0f, 10.0f, 0.7f},
    {"neonJitterAmount", 0.0f, 2.0f, 0.25f},
    {"neonScanlineAmount", 0.0f, 1.0f, 0.4f},
    {"neonWireColorMix", 0.0f, 1.0f, 0.7f},
    {"spaceBlackHolePositionX", -2.0f, 3.0f, 0.72f},
    {"spaceBlackHolePositionY", -2.0f, 3.0f, 0.48f},
    {"spaceBlackHoleRadius", 0.0f, 2.0f, 0.16f},
    {"spaceLensingStrength", 0.0f, 20.0f, 2.78f},
    {"spaceLensingFalloff", 0.2f, 8.0f, 2.3f},
    {"spacePhotonRingIntensity", 0.0f, 40.0f, 3.5f},
    {"spaceDiskInnerRadius", 0.0f, 40.0f, 1.02f},
    {"spaceDiskOuterRadius", 0.0f, 60.0f, 3.2f},
    {"spaceDiskThickness", 0.0f, 10.0f, 0.6f},
    {"spaceDiskSpin", -40.0f, 40.0f, 1.26f},
    {"spaceDiskTurbulence", 0.0f, 10.0f, 1.2f},
    {"spaceDiskInclination", -3.2f, 3.2f, 0.8f},
    {"spaceGasCloudDensity", 0.0f, 10.0f, 0.7f},
    {"spaceGasCloudScale", 0.05f, 40.0f, 2.3f},
    {"spaceStarDensity", 0.0f, 1.0f, 0.44f},
    {"spaceStarSize", 0.0f, 10.0f, 1.06f},
    {"spaceExposure", 0.0f, 20.0f, 0.75f},
    {"spaceBloom", 0.0f, 10.0f, 0.55f},
    {"spaceQuality", 0.0f, 1.0f, 0.62f},
    {"spaceTimeScale", -20.0f, 20.0f, 0.3f},
    {"spaceColorTemperature", 0.0f, 1.0f, 0.45f},
    {"spaceLensedArcIntensity", 0.0f, 40.0f, 2.2f},
    {"spaceLensedArcThickness", 0.0f, 10.0f, 0.55f},
    {"spaceViewElevation", -3.2f, 3.2f, 0.0f},
    {"spaceViewAzimuth", -1000.0f, 1000.0f, 0.0f},
    {"spaceStarDisappearThreshold", 0.0f, 0.5f, 0.14f},
};

} // namespace

// The span points at an array with static storage, so a caller may keep it. Its order is the order
// of the rows, and moving a row changes what a caller that walks by position sees.
std::span<const PayloadKeyRange> payloadKeyRanges()
{
    // The array converts to a span together with its length, so a new row needs no count to be
    // updated.
    return ranges;
}

// The match is exact and respects case. "smokeSoftness" gives the row 0.05 to 3.0 with fallback
// 0.8, while "masterIntensity" has no row and gives null, so a caller must test the pointer before
// using it.
const PayloadKeyRange* findPayloadKeyRange(std::string_view key)
{
    // C++ runs this initialiser once, even if several threads arrive together, and the map is
    // const afterwards, so later calls only read it. The views used as keys refer to string
    // literals, which outlive the map.
    static const std::unordered_map<std::string_view, const PayloadKeyRange*> byKey = [] {
        std::unordered_map<std::string_view, const PayloadKeyRange*> map;
        // The loop variable must stay a reference: its address is stored, and a copy would be gone
        // after each turn, leaving the map with dangling pointers. emplace keeps the first entry
        // for a key, so a second row with the same text would show up in payloadKeyRanges() but
        // never be found here.
        for (const PayloadKeyRange& range : ranges)
            map.emplace(range.key, &range);
        return map;
    }();
    // find is used rather than operator[], which would insert an empty entry for an unknown key
    // and does not compile on a const map.
    const auto it = byKey.find(key);
    // The stored pointer is handed out as it is, so two lookups of one key return the same
    // address, and that address is also an element of the span from payloadKeyRanges().
    return it == byKey.end() ? nullptr : it->second;
}

} // namespace halcyonite
