/*
 * Lists the payload keys as constexpr rows, one array for the controls all themes share and one
 * per theme, and finds rows by theme or by key text. Most rows come straight from a member path;
 * lists stored as JSON, the first helix's strand values and a few colours have their own read and
 * write functions. A row can hold several writes, each with the property it goes through, so one
 * payload value can update more than one setting. Row order matters where a list and an index into
 * it, or a list and its first element, are both keys. The lookups return pointers into these
 * static arrays.
 */
#include "settings/PayloadKeyTable.h"

#include "settings/PayloadKeyFields.h"
#include "settings/PayloadListCoding.h"

#include <array>
#include <unordered_map>

namespace halcyonite {

namespace {

using namespace payload_fields;
using V = SettingsValues;

// Takes the key by value and returns the changed copy, so calls can be nested inside a constexpr
// table. A row from row() has writeCount 1, so the first call fills writes[1] and a second fills
// writes[2], as wateringCanColor does. The rows are evaluated at compile time, so an index past
// the end of writes fails to build.
constexpr PayloadKey withWrite(PayloadKey key, PayloadWrite write)
{
    key.writes[key.writeCount] = write;
    ++key.writeCount;
    return key;
}

// Ticker: the bands travel as one JSON text; the selected index is read
// before them and clamped to them afterwards.

std::size_t tickerBandCount(const V& v)
{
    // Used as the row's listCount. It looks at the settings passed in, so the answer changes once
    // writeTickerBands has replaced the list.
    return v.ticker.bands.size();
}

PayloadValue readTickerBands(const V& v)
{
    return textValue(encodeTickerBands(v.ticker.bands));
}

void writeTickerBands(V& v, const PayloadValue& value)
{
    // Replaces the whole list and leaves the selected index as it was. That index may now lie
    // beyond the new list, which is why the same row has clampTickerIndex as its next write.
    v.ticker.bands = decodeTickerBands(std::get<QString>(value));
}

void clampTickerIndex(V& v, const PayloadValue&)
{
    // The payload value is not needed; the parameter is there only so that the function fits a
    // write slot. If index 7 was stored earlier and three bands have just been decoded,
    // clampedIndex receives 7 and 3.
    v.ticker.selectedBandIndex = clampedIndex(v.ticker.selectedBandIndex, v.ticker.bands.size());
}

PayloadValue readTickerBackground(const V& v)
{
    const TickerParameters& t = v.ticker;
    // The opacity goes last, in the order that writeTickerBackground reads back by position.
    return componentsValue({t.backgroundColorR, t.backgroundColorG, t.backgroundColorB, t.backgroundOpacity});
}

void writeTickerBackground(V& v, const PayloadValue& value)
{
    const auto& c = std::get<std::vector<float>>(value);
    // Checked before the first assignment, so a short value changes nothing instead of leaving a
    // new red beside an old blue. Components after the fourth are ignored.
    if (c.size() < 4)
        return;
    v.ticker.backgroundColorR = c[0];
    v.ticker.backgroundColorG = c[1];
    v.ticker.backgroundColorB = c[2];
    v.ticker.backgroundOpacity = c[3];
}

// Helix: the whole list travels as JSON text; the first instance's strand
// values also travel as keys of their own, so a scene without the list still
// brings back one helix.

std::size_t helixInstanceCount(const V& v)
{
    // Counts the instances as they are at the time of the call, so it only describes a restored
    // scene after writeHelixInstances has run.
    return v.helix.instances.size();
}

PayloadValue readHelixInstances(const V& v)
{
    return textValue(encodeHelixInstances(v.helix.instances));
}

void writeHelixInstances(V& v, const PayloadValue& value)
{
    // Swaps out the whole vector. References from firstHelix do not survive this, and strand
    // values written earlier are lost with the old front instance.
    v.helix.instances = decodeHelixInstances(std::get<QString>(value));
}

// The reading half of the pair: it must not change the settings, so an empty list is answered with
// a default instance. Saving a scene without helices therefore still yields a value for each
// strand key.
const HelixInstance& firstHelix(const V& v)
{
    // Static, because the function returns a reference, and a plain local would be destroyed
    // before the caller could read it.
    static const HelixInstance defaultInstance;
    return v.helix.instances.empty() ? defaultInstance : v.helix.instances.front();
}

// The writing half of the pair: an empty list gets one default instance first. After helixRadius
// has created it, helixPitch and the other strand keys find the list filled and change that same
// instance, so a run of strand keys gives one helix and not several.
HelixInstance& firstHelix(V& v)
{
    if (v.helix.instances.empty())
        v.helix.instances.emplace_back();
    return v.helix.instances.front();
}

template <float HelixInstance::*Member>
PayloadValue readStrand(const V& v)
{
    // The const reference selects the const firstHelix, so reading never adds an instance.
    return numberValue(firstHelix(v).*Member);
}

template <float HelixInstance::*Member>
void writeStrand(V& v, const PayloadValue& value)
{
    // Here v is not const, so the other firstHelix is chosen and may append an instance before the
    // member is set.
    firstHelix(v).*Member = std::get<float>(value);
}

// The instance sits inside a vector, which a path of members cannot reach, so these rows name only
// the member of HelixInstance and give the helix property by hand. They carry the helixStrand rule
// instead of number, which lets the code applying the table tell them from ordinary numbers.
template <float HelixInstance::*Member>
constexpr PayloadKey strand(std::string_view key)
{
    return row(key, PayloadMap::numbers, PayloadRule::helixStrand, &readStrand<Member>,
               {SettingsProperty::helix, &writeStrand<Member>});
}

PayloadValue readStrandColor(const V& v)
{
    const HelixInstance& h = firstHelix(v);
    // The three floats go out as red, green, blue, the order RGBColor::fromComponents is given
    // them back in.
    return componentsValue({h.strandColorR, h.strandColorG, h.strandColorB});
}

void writeStrandColor(V& v, const PayloadValue& value)
{
    // The colour is decoded before firstHelix is called. The other way round, an unusable colour
    // would still add a default helix to an empty list.
    if (const auto c = RGBColor::fromComponents(std::get<std::vector<float>>(value))) {
        HelixInstance& h = firstHelix(v);
        h.strandColorR = c->red;
        h.strandColorG = c->green;
        h.strandColorB = c->blue;
    }
}

constexpr PayloadKey strandColor(std::string_view key)
{
    // Shares the helixStrand rule with the numeric strand keys although it lives in the colour
    // map, since it too describes the first instance only.
    PayloadKey k = row(key, PayloadMap::colors, PayloadRule::helixStrand, &readStrandColor,
                       {SettingsProperty::helix, &writeStrandColor});
    k.minComponents = 3;
    k.maxComponents = 3;
    return k;
}

// Garden: the instances travel as JSON text; the watering can's colour is
// three separate fields, written one at a time.

std::size_t gardenInstanceCount(const V& v)
{
    // Gives the length for gardenSelectedInstanceIndex, whose row comes after the list's, so that
    // in row order the restored instances are counted.
    return v.garden.instances.size();
}

PayloadValue readGardenInstances(const V& v)
{
    return textValue(encodeGardenInstances(v.garden.instances));
}

void writeGardenInstances(V& v, const PayloadValue& value)
{
    // Only the list is replaced. No clamping write follows as it does for the ticker bands,
    // because the garden's index row comes later and has the count to work with.
    v.garden.instances = decodeGardenInstances(std::get<QString>(value));
}

PayloadValue readWateringCanColor(const V& v)
{
    const GardenWateringCan& can = v.garden.wateringCan;
    // One read gathers the three fields, while writing is split into three functions. The order
    // here must match the Component numbers in wateringCanColor.
    return componentsValue({can.colorR, can.colorG, can.colorB});
}

// Instantiated once per component; both the target field and the position in the value are fixed
// at compile time, so each instance is an ordinary function whose address fits a write slot.
template <float GardenWateringCan::*Member, std::size_t Component>
void writeWateringCanComponent(V& v, const PayloadValue& value)
{
    const auto& c = std::get<std::vector<float>>(value);
    // Each component is checked on its own: for a value of two floats, red and green are written
    // and blue keeps its old value.
    if (Component < c.size())
        v.garden.wateringCan.*Member = c[Component];
}

constexpr PayloadKey wateringCanColor(std::string_view key)
{
    // The three writes receive the same vector and each picks one element: {0.2, 0.4, 0.6} sets
    // colorR to 0.2, colorG to 0.4 and colorB to 0.6. This uses all three slots that row() fills.
    PayloadKey k = row(key, PayloadMap::colors, PayloadRule::colour, &readWateringCanColor,
                       {SettingsProperty::garden, &writeWateringCanComponent<&GardenWateringCan::colorR, 0>});
    k = withWrite(k, {SettingsProperty::garden, &writeWateringCanComponent<&GardenWateringCan::colorG, 1>});
    k = withWrite(k, {SettingsProperty::garden, &writeWateringCanComponent<&GardenWateringCan::colorB, 2>});
    // Equal limits ask for exactly three components, the number the three writes consume between
    // them.
    k.minComponents = 3;
    k.maxComponents = 3;
    return k;
}

// Magnetic: four components, the fourth an opacity. Three are enough: the
// colour is then opaque. The colour picker follows the record.

PayloadValue readFilamentColor(const V& v)
{
    return componentsValue(v.magnetic.filamentColor.components());
}

void writeFilamentColor(V& v, const PayloadValue& value)
{
    const auto& c = std::get<std::vector<float>>(value);
    // The four-component form is tried first so that an opacity in the value is kept. Only if that
    // yields nothing is the value taken as a plain colour and made opaque. If neither form fits,
    // the stored colour stays.
    if (const auto rgba = RGBAColor::fromComponents(c))
        v.magnetic.filamentColor = *rgba;
    else if (const auto rgb = RGBColor::fromComponents(c))
        v.magnetic.filamentColor = RGBAColor::opaque(*rgb);
}

// Overrides the limits of a row that is already built. The ticker background uses it, and the
// number agrees with the size check in writeTickerBackground.
constexpr PayloadKey fourComponents(PayloadKey key)
{
    key.minComponents = 4;
    key.maxComponents = 4;
    return key;
}

constexpr PayloadKey filamentColor(std::string_view key)
{
    // The record is written first, under the magnetic property.
    PayloadKey k = row(key, PayloadMap::colors, PayloadRule::colour, &readFilamentColor,
                       {SettingsProperty::magnetic, &writeFilamentColor});
    // The second write hands the same vector to the colour picker's separate setting, under its
    // own property. Without it the picker would go on showing the colour from before the scene was
    // applied.
    k = withWrite(k, {SettingsProperty::magneticFilamentColor, &writeVector<&V::magneticFilamentColor>});
    // The limits differ here, unlike in vector3: three components are accepted because
    // writeFilamentColor can supply the opacity, while readFilamentColor works from an RGBAColor.
    k.minComponents = 3;
    k.maxComponents = 4;
    return k;
}

// The five controls every theme shares, in the order apply writes them.
constexpr std::array commonKeys{
    number<&V::masterIntensity>("masterIntensity"),
    number<&V::lineBrightness>("lineBrightness"),
    vector3<&V::tint>("tint"),
    flag<&V::autoPilotEnabled>("autoPilotEnabled"),
    number<&V::autoPilotSpeed>("autoPilotSpeed"),
};

// The index row comes before the list, so the new bands are not there to compare with; hence
// indexUnclamped. For a payload with index 4 and three bands, row order stores 4, replaces the
// bands, then calls clampTickerIndex with 4 and 3. Swapping the two writes of tickerBands would
// clamp against the old list.
constexpr std::array tickerKeys{
    index<&V::ticker, &TickerParameters::selectedBandIndex>("tickerSelectedBandIndex", PayloadRule::indexUnclamped,
                                                            &tickerBandCount),
    withWrite(row("tickerBands", PayloadMap::strings, PayloadRule::list, &readTickerBands,
                  {SettingsProperty::ticker, &writeTickerBands}),
              {SettingsProperty::ticker, &clampTickerIndex}),
    fourComponents(row("tickerBackgroundColor", PayloadMap::colors, PayloadRule::colour, &readTickerBackground,
                       {SettingsProperty::ticker, &writeTickerBackground})),
};

// Many paths are three members deep, but all start at weather, so every row here publishes through
// the same property. Key texts need not begin with the theme's name, as rainRate and fogGlow show.
// They must still be unique over all themes, because findPayloadKey searches by text alone.
constexpr std::array weatherKeys{
    flag<&V::weather, &WeatherParameters::liveSyncEnabled>("weatherLiveSyncEnabled"),
    flag<&V::weather, &WeatherParameters::rainEnabled>("rainEnabled"),
    flag<&V::weather, &WeatherParameters::snowEnabled>("snowEnabled"),
    flag<&V::weather, &WeatherParameters::fogEnabled>("fogEnabled"),
    flag<&V::weather, &WeatherParameters::sunEnabled>("sunEnabled"),
    flag<&V::weather, &WeatherParameters::lightningEnabled>("lightningEnabled"),
    number<&V::weather, &WeatherParameters::sharedWindDirection>("weatherSharedWindDirection"),
    number<&V::weather, &WeatherParameters::sharedWindSpeed>("weatherSharedWindSpeed"),
    number<&V::weather, &WeatherParameters::sharedTurbulence>("weatherSharedTurbulence"),
    number<&V::weather, &WeatherParameters::ambientDimness>("weatherAmbientDimness"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::rate>("rainRate"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::dropLength>("rainDropLength"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::dropThickness>("rainDropThickness"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::fallSpeed>("rainFallSpeed"),
    flag<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::splashEnabled>("rainSplashEnabled"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::splash>("rainSplash"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::splashSize>("rainSplashSize"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::splashSpread>("rainSplashSpread"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::splashVerticalSpread>(
        "rainSplashVerticalSpread"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::splashSpeed>("rainSplashSpeed"),
    number<&V::weather, &WeatherParameters::rain, &WeatherRainParameters::splashGravity>("rainSplashGravity"),
    number<&V::weather, &WeatherParameters::snow, &WeatherSnowParameters::rate>("snowRate"),
    number<&V::weather, &WeatherParameters::snow, &WeatherSnowParameters::particleSize>("snowParticleSize"),
    number<&V::weather, &WeatherParameters::snow, &WeatherSnowParameters::fallSpeed>("snowFallSpeed"),
    number<&V::weather, &WeatherParameters::snow, &WeatherSnowParameters::flutter>("snowFlutter"),
    number<&V::weather, &WeatherParameters::snow, &WeatherSnowParameters::accumulate>("snowAccumulate"),
    number<&V::weather, &WeatherParameters::snow, &WeatherSnowParameters::melt>("snowMelt"),
    number<&V::weather, &WeatherParameters::snow, &WeatherSnowParameters::brightness>("snowBrightness"),
    number<&V::weather, &WeatherParameters::fog, &WeatherFogParameters::speed>("fogSpeed"),
    number<&V::weather, &WeatherParameters::fog, &WeatherFogParameters::glow>("fogGlow"),
    number<&V::weather, &WeatherParameters::fog, &WeatherFogParameters::brightness>("fogBrightness"),
    number<&V::weather, &WeatherParameters::fog, &WeatherFogParameters::coverage>("fogCoverage"),
    number<&V::weather, &WeatherParameters::fog, &WeatherFogParameters::particleCoverage>("fogParticleCoverage"),
    number<&V::weather, &WeatherParameters::fog, &WeatherFogParameters::particleVisibility>("fogParticleVisibility"),
    number<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::positionX>("sunPositionX"),
    number<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::positionY>("sunPositionY"),
    number<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::intensity>("sunIntensity"),
    number<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::brightness>("sunBrightness"),
    number<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::radius>("sunRadius"),
    number<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::softness>("sunSoftness"),
    number<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::warmth>("sunWarmth"),
    number<&V::weather, &WeatherParameters::lightning, &WeatherLightningParameters::frequency>("lightningFrequency"),
    number<&V::weather, &WeatherParameters::lightning, &WeatherLightningParameters::flashIntensity>(
        "lightningFlashIntensity"),
    number<&V::weather, &WeatherParameters::lightning, &WeatherLightningParameters::boltLength>("lightningBoltLength"),
    number<&V::weather, &WeatherParameters::lightning, &WeatherLightningParameters::branchComplexity>(
        "lightningBranchComplexity"),
    number<&V::weather, &WeatherParameters::lightning, &WeatherLightningParameters::thickness>("lightningThickness"),
    number<&V::weather, &WeatherParameters::lightning, &WeatherLightningParameters::decay>("lightningDecay"),
    vector3<&V::weather, &WeatherParameters::fog, &WeatherFogParameters::color>("fogColor"),
    vector3<&V::weather, &WeatherParameters::sun, &WeatherSunParameters::color>("sunColor"),
};

// The preset, the custom expressions and the flag that chooses between them are separate keys, so
// switching back to a preset does not erase an expression. mathScale, mathContrast, mathFlowSpeed
// and mathRotation have rows in the range table; mathA to mathE and mathThickness have none, and
// findPayloadKeyRange gives null for them.
constexpr std::array mathKeys{
    choice<MathFunctionPreset::sineCosine, &V::math, &MathParameters::preset>("mathPreset"),
    text<&V::math, &MathParameters::customXExpression>("mathCustomXExpression"),
    text<&V::math, &MathParameters::customYExpression>("mathCustomYExpression"),
    flag<&V::math, &MathParameters::useCustomFunction>("mathUseCustomFunction"),
    number<&V::math, &MathParameters::a>("mathA"),
    number<&V::math, &MathParameters::b>("mathB"),
    number<&V::math, &MathParameters::c>("mathC"),
    number<&V::math, &MathParameters::d>("mathD"),
    number<&V::math, &MathParameters::e>("mathE"),
    number<&V::math, &MathParameters::scale>("mathScale"),
    number<&V::math, &MathParameters::thickness>("mathThickness"),
    number<&V::math, &MathParameters::contrast>("mathContrast"),
    number<&V::math, &MathParameters::flowSpeed>("mathFlowSpeed"),
    number<&V::math, &MathParameters::rotation>("mathRotation"),
};

// Row order matters twice. The list must come before the strand keys, since writeHelixInstances
// replaces the vector and would discard strand values already written to its front. The selected
// index comes last, when helixInstanceCount sees the restored list; that is why it can use the
// rule index where the ticker needs indexUnclamped. helixDistanceToCamera belongs to the record
// and not to an instance, so its place is free.
constexpr std::array helixKeys{
    number<&V::helix, &HelixParameters::distanceToCamera>("helixDistanceToCamera"),
    row("helixInstances", PayloadMap::strings, PayloadRule::helixList, &readHelixInstances,
        {SettingsProperty::helix, &writeHelixInstances}),
    strand<&HelixInstance::radius>("helixRadius"),
    strand<&HelixInstance::pitch>("helixPitch"),
    strand<&HelixInstance::strandThickness>("helixStrandThickness"),
    strand<&HelixInstance::twistSpeed>("helixTwistSpeed"),
    strand<&HelixInstance::phaseOffset>("helixPhaseOffset"),
    strand<&HelixInstance::rotation>("helixRotation"),
    strand<&HelixInstance::depthShading>("helixDepthShading"),
    strand<&HelixInstance::wobble>("helixWobble"),
    strandColor("helixStrandColor"),
    index<&V::helix, &HelixParameters::selectedInstanceIndex>("helixSelectedInstanceIndex", PayloadRule::index,
                                                              &helixInstanceCount),
};

// The list stands before the selected index for the same reason as in the helix rows. The list's
// rule is listIfPresent, not the plain list rule of tickerBands. The vase colour has two writes:
// one into the garden record and one into the separate gardenVaseColor setting, which would
// otherwise fall out of step with the record.
constexpr std::array gardenKeys{
    number<&V::garden, &GardenParameters::breezePower>("gardenBreezePower"),
    number<&V::garden, &GardenParameters::wateringGrowthRate>("gardenWateringGrowthRate"),
    row("gardenInstances", PayloadMap::strings, PayloadRule::listIfPresent, &readGardenInstances,
        {SettingsProperty::garden, &writeGardenInstances}),
    withWrite(vector3<&V::garden, &GardenParameters::vaseColor>("gardenVaseColor"),
              {SettingsProperty::gardenVaseColor, &writeVector<&V::gardenVaseColor>}),
    index<&V::garden, &GardenParameters::selectedInstanceIndex>("gardenSelectedInstanceIndex", PayloadRule::index,
                                                                &gardenInstanceCount),
    flag<&V::garden, &GardenParameters::wateringCan, &GardenWateringCan::isVisible>("gardenWateringCanVisible"),
    number<&V::garden, &GardenParameters::wateringCan, &GardenWateringCan::positionX>("gardenWateringCanPositionX"),
    number<&V::garden, &GardenParameters::wateringCan, &GardenWateringCan::positionY>("gardenWateringCanPositionY"),
    number<&V::garden, &GardenParameters::wateringCan, &GardenWateringCan::scale>("gardenWateringCanScale"),
    wateringCanColor("gardenWateringCanColor"),
};

// The writers store a number as it comes: a spaceDiskSpin of 55 goes into the record as 55,
// although its range ends at 40, since the range belongs to drawing. spaceInfallSpeed,
// spaceStarStretch and spaceBackgroundOpacity have no row in the range table.
constexpr std::array spaceKeys{
    number<&V::space, &SpaceParameters::blackHolePositionX>("spaceBlackHolePositionX"),
    number<&V::space, &SpaceParameters::blackHolePositionY>("spaceBlackHolePositionY"),
    number<&V::space, &SpaceParameters::blackHoleRadius>("spaceBlackHoleRadius"),
    number<&V::space, &SpaceParameters::lensingStrength>("spaceLensingStrength"),
    number<&V::space, &SpaceParameters::lensingFalloff>("spaceLensingFalloff"),
    number<&V::space, &SpaceParameters::photonRingIntensity>("spacePhotonRingIntensity"),
    number<&V::space, &SpaceParameters::diskInnerRadius>("spaceDiskInnerRadius"),
    number<&V::space, &SpaceParameters::diskOuterRadius>("spaceDiskOuterRadius"),
    number<&V::space, &SpaceParameters::diskThickness>("spaceDiskThickness"),
    number<&V::space, &SpaceParameters::diskSpin>("spaceDiskSpin"),
    number<&V::space, &SpaceParameters::diskTurbulence>("spaceDiskTurbulence"),
    number<&V::space, &SpaceParameters::diskInclination>("spaceDiskInclination"),
    number<&V::space, &SpaceParameters::gasCloudDensity>("spaceGasCloudDensity"),
    number<&V::space, &SpaceParameters::gasCloudScale>("spaceGasCloudScale"),
    number<&V::space, &SpaceParameters::starDensity>("spaceStarDensity"),
    number<&V::space, &SpaceParameters::starSize>("spaceStarSize"),
    number<&V::space, &SpaceParameters::exposure>("spaceExposure"),
    number<&V::space, &SpaceParameters::bloom>("spaceBloom"),
    number<&V::space, &SpaceParameters::quality>("spaceQuality"),
    number<&V::space, &SpaceParameters::timeScale>("spaceTimeScale"),
    number<&V::space, &SpaceParameters::colorTemperature>("spaceColorTemperature"),
    number<&V::space, &SpaceParameters::lensedArcIntensity>("spaceLensedArcIntensity"),
    number<&V::space, &SpaceParameters::lensedArcThickness>("spaceLensedArcThickness"),
    number<&V::space, &SpaceParameters::viewElevation>("spaceViewElevation"),
    number<&V::space, &SpaceParameters::viewAzimuth>("spaceViewAzimuth"),
    number<&V::space, &SpaceParameters::infallSpeed>("spaceInfallSpeed"),
    number<&V::space, &SpaceParameters::starDisappearThreshold>("spaceStarDisappearThreshold"),
    vector3<&V::space, &SpaceParameters::starColor>("spaceStarColor"),
    vector3<&V::space, &SpaceParameters::cloudColor>("spaceCloudColor"),
    flag<&V::space, &SpaceParameters::adaptiveQualityEnabled>("spaceAdaptiveQualityEnabled"),
    flag<&V::space, &SpaceParameters::cameraAutopilotEnabled>("spaceCameraAutopilotEnabled"),
    flag<&V::space, &SpaceParameters::cameraMovesIntoStars>("spaceCameraMovesIntoStars"),
    number<&V::space, &SpaceParameters::starStretch>("spaceStarStretch"),
    number<&V::space, &SpaceParameters::backgroundOpacity>("spaceBackgroundOpacity"),
};

// The key text, not the member's name, is what a payload is matched by. liquidGlassLensSFSymbol,
// for instance, fills lensSymbol. A member can be renamed freely, but changing a key text cuts off
// payloads that use the old one. Among the numbers, only liquidGlassCursorResponse lacks a range
// row.
constexpr std::array liquidGlassKeys{
    text<&V::liquidGlass, &LiquidGlassParameters::imagePath>("liquidGlassImagePath"),
    choice<LiquidGlassImageSizing::fill, &V::liquidGlass, &LiquidGlassParameters::imageSizing>(
        "liquidGlassImageSizing"),
    choice<LiquidGlassClearTintMode::clear, &V::liquidGlass, &LiquidGlassParameters::clearTintMode>(
        "liquidGlassClearTintMode"),
    flag<&V::liquidGlass, &LiquidGlassParameters::autopilotAssist>("liquidGlassAutopilotAssist"),
    number<&V::liquidGlass, &LiquidGlassParameters::refraction>("liquidGlassRefraction"),
    number<&V::liquidGlass, &LiquidGlassParameters::edgeLensing>("liquidGlassEdgeLensing"),
    number<&V::liquidGlass, &LiquidGlassParameters::fresnel>("liquidGlassFresnel"),
    number<&V::liquidGlass, &LiquidGlassParameters::specular>("liquidGlassSpecular"),
    number<&V::liquidGlass, &LiquidGlassParameters::chromaticAberration>("liquidGlassChromaticAberration"),
    number<&V::liquidGlass, &LiquidGlassParameters::surfaceScale>("liquidGlassSurfaceScale"),
    number<&V::liquidGlass, &LiquidGlassParameters::surfaceSpeed>("liquidGlassSurfaceSpeed"),
    number<&V::liquidGlass, &LiquidGlassParameters::rippleAmplitude>("liquidGlassRippleAmplitude"),
    number<&V::liquidGlass, &LiquidGlassParameters::rippleFrequency>("liquidGlassRippleFrequency"),
    number<&V::liquidGlass, &LiquidGlassParameters::rippleDecay>("liquidGlassRippleDecay"),
    number<&V::liquidGlass, &LiquidGlassParameters::cursorRadius>("liquidGlassCursorRadius"),
    number<&V::liquidGlass, &LiquidGlassParameters::cursorResponse>("liquidGlassCursorResponse"),
    number<&V::liquidGlass, &LiquidGlassParameters::blur>("liquidGlassBlur"),
    number<&V::liquidGlass, &LiquidGlassParameters::contrastBoost>("liquidGlassContrastBoost"),
    number<&V::liquidGlass, &LiquidGlassParameters::tintOpacity>("liquidGlassTintOpacity"),
    number<&V::liquidGlass, &LiquidGlassParameters::brightness>("liquidGlassBrightness"),
    number<&V::liquidGlass, &LiquidGlassParameters::saturation>("liquidGlassSaturation"),
    flag<&V::liquidGlass, &LiquidGlassParameters::lensEnabled>("liquidGlassLensEnabled"),
    choice<LiquidGlassLensShape::circle, &V::liquidGlass, &LiquidGlassParameters::lensShape>("liquidGlassLensShape"),
    text<&V::liquidGlass, &LiquidGlassParameters::lensSymbol>("liquidGlassLensSFSymbol"),
    number<&V::liquidGlass, &LiquidGlassParameters::lensSize>("liquidGlassLensSize"),
    number<&V::liquidGlass, &LiquidGlassParameters::lensCornerRadius>("liquidGlassLensCornerRadius"),
    number<&V::liquidGlass, &LiquidGlassParameters::lensEdgeSoftness>("liquidGlassLensEdgeSoftness"),
    number<&V::liquidGlass, &LiquidGlassParameters::lensCutIntensity>("liquidGlassLensCutIntensity"),
    number<&V::liquidGlass, &LiquidGlassParameters::lensMagnification>("liquidGlassLensMagnification"),
    number<&V::liquidGlass, &LiquidGlassParameters::lensRefractionBoost>("liquidGlassLensRefractionBoost"),
    flag<&V::liquidGlass, &LiquidGlassParameters::lensShowBorder>("liquidGlassLensShowBorder"),
    number<&V::liquidGlass, &LiquidGlassParameters::lensBorderWidth>("liquidGlassLensBorderWidth"),
};

// Each number here has a row of the same text in the range table, tidePrimaryPeriod for example
// with 0.5 to 600. The two tables are joined by text alone, so a key renamed here must be renamed
// there too, or its lookup gives null.
constexpr std::array tideKeys{
    number<&V::tide, &TideParameters::primaryPeriod>("tidePrimaryPeriod"),
    number<&V::tide, &TideParameters::secondaryPeriod>("tideSecondaryPeriod"),
    number<&V::tide, &TideParameters::waveAmplitude>("tideWaveAmplitude"),
    number<&V::tide, &TideParameters::phaseOffset>("tidePhaseOffset"),
    number<&V::tide, &TideParameters::shorelineDamping>("tideShorelineDamping"),
    number<&V::tide, &TideParameters::foamThreshold>("tideFoamThreshold"),
    number<&V::tide, &TideParameters::refractionStrength>("tideRefractionStrength"),
    number<&V::tide, &TideParameters::beatSharpness>("tideBeatSharpness"),
    number<&V::tide, &TideParameters::depthGradient>("tideDepthGradient"),
    number<&V::tide, &TideParameters::longshoreDrift>("tideLongshoreDrift"),
    number<&V::tide, &TideParameters::moonPull>("tideMoonPull"),
    number<&V::tide, &TideParameters::foamPersistence>("tideFoamPersistence"),
    flag<&V::tide, &TideParameters::breathingSync>("tideBreathingSync"),
};

// Each on/off flag is a key apart from its amounts, and a write touches one field only, so a scene
// with flicker off still brings back its flicker amount. An unusable wire style is handled with
// single as the fallback, while text and font name are stored as they come. The font size,
// floating, rotation and angle numbers have no range rows.
constexpr std::array neonKeys{
    text<&V::neon, &NeonParameters::text>("neonText"),
    text<&V::neon, &NeonParameters::fontName>("neonFontName"),
    choice<NeonWireStyle::single, &V::neon, &NeonParameters::wireStyle>("neonWireStyle"),
    number<&V::neon, &NeonParameters::fontSize>("neonFontSize"),
    flag<&V::neon, &NeonParameters::flickerEnabled>("neonFlickerEnabled"),
    number<&V::neon, &NeonParameters::flickerAmount>("neonFlickerAmount"),
    number<&V::neon, &NeonParameters::glowIntensity>("neonGlowIntensity"),
    number<&V::neon, &NeonParameters::tubeThickness>("neonTubeThickness"),
    number<&V::neon, &NeonParameters::wireThickness>("neonWireThickness"),
    number<&V::neon, &NeonParameters::pulseSpeed>("neonPulseSpeed"),
    number<&V::neon, &NeonParameters::jitterAmount>("neonJitterAmount"),
    number<&V::neon, &NeonParameters::scanlineAmount>("neonScanlineAmount"),
    number<&V::neon, &NeonParameters::wireColorMix>("neonWireColorMix"),
    flag<&V::neon, &NeonParameters::floatingEnabled>("neonFloatingEnabled"),
    number<&V::neon, &NeonParameters::floatingSpeed>("neonFloatingSpeed"),
    number<&V::neon, &NeonParameters::floatingAmplitude>("neonFloatingAmplitude"),
    flag<&V::neon, &NeonParameters::rotationEnabled>("neonRotationEnabled"),
    number<&V::neon, &NeonParameters::rotationSpeed>("neonRotationSpeed"),
    number<&V::neon, &NeonParameters::rotationAmount>("neonRotationAmount"),
    number<&V::neon, &NeonParameters::staticAngle>("neonStaticAngle"),
};

// None of these four keys has a row in the range table, so code that asks findPayloadKeyRange for
// their bounds must cope with null.
constexpr std::array contourKeys{
    number<&V::contour, &ContourParameters::lineDensity>("contourLineDensity"),
    number<&V::contour, &ContourParameters::lineWidth>("contourLineWidth"),
    number<&V::contour, &ContourParameters::damping>("contourDamping"),
    number<&V::contour, &ContourParameters::cursorForce>("contourCursorForce"),
};

// These rows follow the same order as the smoke rows of the range table, but nothing depends on
// that; the tables are matched by key text.
constexpr std::array smokeKeys{
    number<&V::smoke, &SmokeParameters::density>("smokeDensity"),
    number<&V::smoke, &SmokeParameters::coverage>("smokeCoverage"),
    number<&V::smoke, &SmokeParameters::cloudDominance>("smokeCloudDominance"),
    number<&V::smoke, &SmokeParameters::softness>("smokeSoftness"),
    number<&V::smoke, &SmokeParameters::turbulence>("smokeTurbulence"),
    number<&V::smoke, &SmokeParameters::glow>("smokeGlow"),
    number<&V::smoke, &SmokeParameters::particleCoverage>("smokeParticleCoverage"),
    number<&V::smoke, &SmokeParameters::particleVisibility>("smokeParticleVisibility"),
};

// The mode falls back to classic. filamentColor is the one row here that writes under two
// properties; the others go through magnetic only.
constexpr std::array magneticKeys{
    choice<MagneticMode::classic, &V::magnetic, &MagneticParameters::mode>("magneticMode"),
    number<&V::magnetic, &MagneticParameters::filingDensity>("magneticFilingDensity"),
    number<&V::magnetic, &MagneticParameters::filingLength>("magneticFilingLength"),
    number<&V::magnetic, &MagneticParameters::filingThickness>("magneticFilingThickness"),
    number<&V::magnetic, &MagneticParameters::cursorMagnetism>("magneticCursorMagnetism"),
    number<&V::magnetic, &MagneticParameters::filamentSharpness>("magneticFilamentSharpness"),
    number<&V::magnetic, &MagneticParameters::lightIntensity>("magneticLightIntensity"),
    number<&V::magnetic, &MagneticParameters::lightRadius>("magneticLightRadius"),
    flag<&V::magnetic, &MagneticParameters::hoverGlowEnabled>("magneticHoverGlowEnabled"),
    filamentColor("magneticFilamentColor"),
};

// The first six paths are a single member long: these settings sit directly in SettingsValues, so
// each publishes through its own property. The remaining rows go through glyph. Moving one of the
// six into GlyphParameters would change the property its write goes through, even if the key text
// stayed the same.
constexpr std::array glyphsKeys{
    choice<GlyphItemSource::sfSymbol, &V::glyphItemSource>("glyphItemSource"),
    text<&V::glyphEmoji>("glyphEmoji"),
    text<&V::glyphSymbol>("glyphSFSymbol"),
    choice<GlyphShapePreset::circle, &V::glyphShape>("glyphShape"),
    text<&V::glyphLetter>("glyphLetter"),
    flag<&V::glyphLetterUppercase>("glyphLetterUppercase"),
    number<&V::glyph, &GlyphParameters::density>("glyphDensity"),
    number<&V::glyph, &GlyphParameters::baseSize>("glyphBaseSize"),
    number<&V::glyph, &GlyphParameters::sizeRandomness>("glyphSizeRandomness"),
    number<&V::glyph, &GlyphParameters::hoverScale>("glyphHoverScale"),
    flag<&V::glyph, &GlyphParameters::hoverGlowEnabled>("glyphHoverGlowEnabled"),
    flag<&V::glyph, &GlyphParameters::scaleEnabled>("glyphScaleEnabled"),
    number<&V::glyph, &GlyphParameters::neighborRadius>("glyphNeighborRadius"),
    number<&V::glyph, &GlyphParameters::neighborInfluence>("glyphNeighborInfluence"),
    flag<&V::glyph, &GlyphParameters::neighborEnabled>("glyphNeighborEnabled"),
    number<&V::glyph, &GlyphParameters::motionInfluence>("glyphMotionInfluence"),
    number<&V::glyph, &GlyphParameters::lookAtStrength>("glyphLookAtStrength"),
    flag<&V::glyph, &GlyphParameters::lookAtEnabled>("glyphLookAtEnabled"),
    flag<&V::glyph, &GlyphParameters::emojiUseTint>("glyphEmojiUseTint"),
};

// Three separate choices describe the characters (mode, charset mode and preset), each with its
// own fallback, so one unknown text does not disturb the other two. The black and white points are
// independent numbers as well: both range from 0 to 1, and nothing here orders one below the
// other.
constexpr std::array asciiKeys{
    choice<AsciiContentMode::random, &V::ascii, &AsciiParameters::mode>("asciiMode"),
    choice<AsciiCharsetMode::optimized, &V::ascii, &AsciiParameters::charsetMode>("asciiCharsetMode"),
    choice<AsciiCharsetPreset::balanced, &V::ascii, &AsciiParameters::charsetPreset>("asciiCharsetPreset"),
    text<&V::ascii, &AsciiParameters::charset>("asciiCharset"),
    text<&V::ascii, &AsciiParameters::fontName>("asciiFontName"),
    choice<AsciiImageSizingMode::scaleToFit, &V::ascii, &AsciiParameters::imageSizing>("asciiImageSizing"),
    text<&V::ascii, &AsciiParameters::imagePath>("asciiImagePath"),
    number<&V::ascii, &AsciiParameters::density>("asciiDensity"),
    number<&V::ascii, &AsciiParameters::baseSize>("asciiBaseSize"),
    number<&V::ascii, &AsciiParameters::sizeRandomness>("asciiSizeRandomness"),
    number<&V::ascii, &AsciiParameters::hoverScale>("asciiHoverScale"),
    flag<&V::ascii, &AsciiParameters::hoverGlowEnabled>("asciiHoverGlowEnabled"),
    number<&V::ascii, &AsciiParameters::hoverShuffleSpeed>("asciiHoverShuffleSpeed"),
    number<&V::ascii, &AsciiParameters::hoverShuffleRadius>("asciiHoverShuffleRadius"),
    flag<&V::ascii, &AsciiParameters::imageHoverShuffleEnabled>("asciiImageHoverShuffleEnabled"),
    number<&V::ascii, &AsciiParameters::motionInfluence>("asciiMotionInfluence"),
    number<&V::ascii, &AsciiParameters::focusRadius>("asciiFocusRadius"),
    number<&V::ascii, &AsciiParameters::pulseAmount>("asciiPulseAmount"),
    number<&V::ascii, &AsciiParameters::opacity>("asciiOpacity"),
    flag<&V::ascii, &AsciiParameters::imageAutoLevels>("asciiImageAutoLevels"),
    number<&V::ascii, &AsciiParameters::imageBlackPoint>("asciiImageBlackPoint"),
    number<&V::ascii, &AsciiParameters::imageWhitePoint>("asciiImageWhitePoint"),
    number<&V::ascii, &AsciiParameters::imageGamma>("asciiImageGamma"),
};

// All eight numbers have range rows; the flag has none, as that table covers numeric keys only.
constexpr std::array pulseKeys{
    number<&V::pulse, &PulseParameters::density>("pulseDensity"),
    number<&V::pulse, &PulseParameters::thickness>("pulseThickness"),
    number<&V::pulse, &PulseParameters::propagationSpeed>("pulsePropagationSpeed"),
    number<&V::pulse, &PulseParameters::damping>("pulseDamping"),
    number<&V::pulse, &PulseParameters::glow>("pulseGlow"),
    number<&V::pulse, &PulseParameters::turbulence>("pulseTurbulence"),
    number<&V::pulse, &PulseParameters::fill>("pulseFill"),
    number<&V::pulse, &PulseParameters::cursorResponse>("pulseCursorResponse"),
    flag<&V::pulse, &PulseParameters::centerInAutopilot>("pulseCenterInAutopilot"),
};

// netColor is held in two places, the net record and a setting of its own, and one payload value
// updates both, record first. Reading uses the record alone, so the record's colour is the one
// that gets saved. Every numeric key here has a range row.
constexpr std::array netKeys{
    number<&V::net, &NetParameters::density>("netDensity"),
    number<&V::net, &NetParameters::lineThickness>("netLineThickness"),
    number<&V::net, &NetParameters::holeSize>("netHoleSize"),
    number<&V::net, &NetParameters::holeVariation>("netHoleVariation"),
    choice<NetHoleShape::spider, &V::net, &NetParameters::shape>("netShape"),
    number<&V::net, &NetParameters::neighborEffect>("netNeighborEffect"),
    number<&V::net, &NetParameters::cursorInfluence>("netCursorInfluence"),
    number<&V::net, &NetParameters::damping>("netDamping"),
    number<&V::net, &NetParameters::autoWaveIntensity>("netAutoWaveIntensity"),
    number<&V::net, &NetParameters::autoWaveSpeed>("netAutoWaveSpeed"),
    withWrite(vector3<&V::net, &NetParameters::color>("netColor"),
              {SettingsProperty::netColor, &writeVector<&V::netColor>}),
};

// None of the numbers here has a range row. The file path is plain text, and writing it does not
// check that the file exists.
constexpr std::array videoKeys{
    text<&V::video, &VideoBackgroundParameters::filePath>("videoFilePath"),
    choice<VideoScaleMode::fill, &V::video, &VideoBackgroundParameters::scaleMode>("videoScaleMode"),
    choice<VideoQualityPreset::balanced, &V::video, &VideoBackgroundParameters::qualityPreset>("videoQualityPreset"),
    flag<&V::video, &VideoBackgroundParameters::isMuted>("videoMuted"),
    flag<&V::video, &VideoBackgroundParameters::loopEnabled>("videoLoopEnabled"),
    number<&V::video, &VideoBackgroundParameters::playbackSpeed>("videoPlaybackSpeed"),
    number<&V::video, &VideoBackgroundParameters::volume>("videoVolume"),
    number<&V::video, &VideoBackgroundParameters::dimAmount>("videoDimAmount"),
};

// Indexed by Theme.
constexpr std::array<std::span<const PayloadKey>, caseCount<Theme>()> themeGroups{
    std::span<const PayloadKey>(tickerKeys),      std::span<const PayloadKey>(weatherKeys),
    std::span<const PayloadKey>(mathKeys),        std::span<const PayloadKey>(helixKeys),
    std::span<const PayloadKey>(gardenKeys),      std::span<const PayloadKey>(spaceKeys),
    std::span<const PayloadKey>(liquidGlassKeys), std::span<const PayloadKey>(tideKeys),
    std::span<const PayloadKey>(neonKeys),        std::span<const PayloadKey>(contourKeys),
    std::span<const PayloadKey>(smokeKeys),       std::span<const PayloadKey>(magneticKeys),
    std::span<const PayloadKey>(glyphsKeys),      std::span<const PayloadKey>(asciiKeys),
    std::span<const PayloadKey>(pulseKeys),       std::span<const PayloadKey>(netKeys),
    std::span<const PayloadKey>(videoKeys),
};

// Adding or removing a row means changing this number too, which catches a row lost or pasted
// twice by accident. It counts the arrays only: the order of themeGroups must still be matched to
// Theme by hand, as two groups swapped there give the same sum.
static_assert(commonKeys.size() + tickerKeys.size() + weatherKeys.size() + mathKeys.size() + helixKeys.size()
                  + gardenKeys.size() + spaceKeys.size() + liquidGlassKeys.size() + tideKeys.size() + neonKeys.size()
                  + contourKeys.size() + smokeKeys.size() + magneticKeys.size() + glyphsKeys.size() + asciiKeys.size()
                  + pulseKeys.size() + netKeys.size() + videoKeys.size()
              == 284);

} // namespace

std::span<const PayloadKey> commonPayloadKeys()
{
    // The row order is preserved, and the array is static, so the span can be kept.
    return commonKeys;
}

std::span<const PayloadKey> themePayloadKeys(Theme theme)
{
    // The position of the theme's case selects the group: 0 gives the ticker rows and 16 the video
    // rows. at() throws std::out_of_range for a position outside the table instead of reading past
    // it.
    return themeGroups.at(caseIndex(theme));
}

// Gathers pointers to the shared rows first and then each theme's rows in the order of
// themeGroups, 284 in all. The list is built on the first call, and every later call returns the
// same vector.
const std::vector<const PayloadKey*>& allPayloadKeys()
{
    static const std::vector<const PayloadKey*> all = [] {
        std::vector<const PayloadKey*> keys;
        // Both row loops bind by reference, since the address is kept. A copy of the row would
        // leave a dangling pointer in the list.
        for (const PayloadKey& k : commonKeys)
            keys.push_back(&k);
        // The span itself could be copied without harm, because its elements live in the theme
        // arrays and not in the span.
        for (const auto& group : themeGroups)
            for (const PayloadKey& k : group)
                keys.push_back(&k);
        return keys;
    }();
    return all;
}

// Searches the rows of every theme at once, so the caller need not know which theme a key belongs
// to. The text must match exactly: "rainRate" finds a weather row, "RainRate" gives null.
const PayloadKey* findPayloadKey(std::string_view key)
{
    // Filled once, on the first lookup, and only read after that. The views used as keys refer to
    // the string literals in the rows, which last as long as the program.
    static const std::unordered_map<std::string_view, const PayloadKey*> byText = [] {
        std::unordered_map<std::string_view, const PayloadKey*> map;
        // This call builds the full list first if nobody has asked for it yet. emplace keeps the
        // first row for a text, so if two themes shared a key, the earlier group would win and the
        // later row could be reached only through its theme.
        for (const PayloadKey* k : allPayloadKeys())
            map.emplace(k->key, k);
        return map;
    }();
    const auto it = byText.find(key);
    // An unknown key is an ordinary result, reported as null and not as an error, so the caller
    // decides whether to skip it.
    return it == byText.end() ? nullptr : it->second;
}

} // namespace halcyonite
