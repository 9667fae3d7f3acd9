/*
 * Lays out the weather panel as constant data: arrays of rows tie labels to a stored field, a
 * blend of two fields or a custom value, with range, number format and help text where they apply.
 * `groups` puts the arrays in panel order and adds their show rules, locks and headers, and
 * `weatherPanelTable` hands the result out. A group is reached by its place through
 * weather_groups, so the order of `groups` and those constants must change together.
 */
#include "ui/panels/WeatherPanelTable.h"

#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;
using L = LockWhen;
using S = ShowWhen;

// The one lock condition behind live weather, shared by the wind group, Rain's sliders and switch,
// and the other four effects' headers. Its text must stay the field that the "Match Live Weather"
// card writes, or the locks would follow another value.
constexpr L whileLive = L::flagOn("weatherLiveSyncEnabled");

// Its group carries no lock, so live weather can still be switched off while it holds the other
// controls.
constexpr PanelRow liveSyncRows[] = {
    card("Match Live Weather", B::field("weatherLiveSyncEnabled"), S::always(), 0, 1, {},
         "Applies local live weather data to Weather mode every minute.", {0.4f, 0.78f, 0.96f}),
};

constexpr PanelRow windRows[] = {
    card("Wind Angle", B::field("weatherSharedWindDirection"), S::always(), 0, 360, "%.0f"),
    card("Wind Speed", B::field("weatherSharedWindSpeed"), S::always(), 0, 3, "%.2f", {}, {0.48f, 0.84f, 1.0f}),
    card("Turbulence", B::field("weatherSharedTurbulence"), S::always(), 0, 1.5, "%.2f",
         "Adds randomized micro-gust variation to wind advection. Lower values keep streaks cleaner and more "
         "directional.",
         {0.73f, 0.79f, 1.0f}),
};

// All four ranges start above zero (0.65, 0.5, 0.5 and 2), so no slider can turn the rain off;
// that is left to the header's `rainEnabled` switch.
constexpr PanelRow rainRows[] = {
    slider("Rate", B::field("rainRate"), 0.65, 4, "%.2f",
           "How many rain streak instances are active across the frame."),
    slider("Drop Length", B::field("rainDropLength"), 0.5, 4, "%.2f",
           "Visual tail length of each streak from head to fade."),
    slider("Drop Thickness", B::field("rainDropThickness"), 0.5, 2.5, "%.2f",
           "Screen-space width of each rain streak."),
    slider("Fall Speed", B::field("rainFallSpeed"), 2, 10, "%.2f", "Vertical descent velocity of rain particles."),
};

// This card writes the same field that the show rule of the splash sliders' group reads, so
// switching it off hides them.
constexpr PanelRow splashToggleRows[] = {
    card("Splashes", B::field("rainSplashEnabled"), S::always(), 0, 1, {},
         "Enable impact splash particles and tune their behavior. Higher splash density and larger size can raise "
         "GPU/CPU cost.",
         switchAccent),
};

// The amount is stored as a percentage, not a fraction: 35 reads "35%", and the doubled sign in
// the format prints one. The two weights of "Splash Energy" add up to 1, so a weighted mean of two
// values within 0.5 to 2 stays within the slider's range.
constexpr PanelRow splashRows[] = {
    slider("Amount", B::field("rainSplash"), 0, 100, "%.0f%%",
           "Percentage of drops that convert into impact splash droplets at ground contact."),
    slider("Size", B::field("rainSplashSize"), 0.5, 4, "%.2f",
           "Overall radius and lifetime scale for splash particles."),
    slider("Spread", B::field("rainSplashSpread"), 0.5, 2, "%.2f", "How wide impact particles fan out laterally."),
    slider("Splash Energy", B::blend("rainSplashSpeed", 0.5f, "rainSplashVerticalSpread", 0.5f), 0.5, 2, "%.2f",
           "Unified splash launch speed and vertical burst strength."),
    slider("Gravity", B::field("rainSplashGravity"), 0.5, 2, "%.2f",
           "Downward pull strength after impact, independent from rain fall speed."),
};

constexpr PanelRow snowRows[] = {
    slider("Rate", B::field("snowRate"), 0, 20, "%.2f", "How many snow particles are emitted and maintained."),
    slider("Particle Size", B::field("snowParticleSize"), 0, 6.4, "%.2f",
           "Screen-space size of snow particles and floor buildup footprint."),
    slider("Fall Speed", B::field("snowFallSpeed"), 0.2, 5, "%.2f",
           "Base downward speed before flutter and wind are applied."),
    slider("Flutter", B::field("snowFlutter"), 0, 1.5, "%.2f",
           "Amount of sideways oscillation and waviness during descent."),
    slider("Accumulate", B::field("snowAccumulate"), 0, 5, "%.2f",
           "Controls how much snow persists after hitting the screen bottom."),
};

constexpr PanelRow snowMeltRows[] = {
    slider("Melt", B::field("snowMelt"), 0, 1.2, "%.2f", "Only a subset melts at once to avoid uniform erosion."),
    slider("Brightness", B::field("snowBrightness"), 0.5, 2, "%.2f",
           "Scales snowflake luminance so flakes can be made brighter without changing size or rate."),
};

// The stored names say "fog" where the panel says "Cloud". Luminance leans on brightness: weighted
// 0.6 and 0.4, a brightness of 1.0 and a glow of 0.5 come to 0.6 + 0.2 = 0.8.
constexpr PanelRow cloudRows[] = {
    slider("Coverage", B::field("fogCoverage"), 0, 1, "%.2f", "How much of the frame is occupied by the cloud body."),
    slider("Speed", B::field("fogSpeed"), 0.02, 0.5, "%.2f",
           "Procedural drift speed for cloud movement. 0.10 matches a slow smoke-like flow."),
    // Brightness and glow move together; the weights are how the eye reads them.
    slider("Luminance", B::blend("fogBrightness", 0.6f, "fogGlow", 0.4f), 0, 2, "%.2f",
           "Unified cloud brightness and glow control."),
    slider("Particle Coverage", B::field("fogParticleCoverage"), 0, 1, "%.2f",
           "How broadly particulate specks are distributed through clouds."),
    slider("Particle Visibility", B::field("fogParticleVisibility"), 0, 2, "%.2f",
           "Brightness contribution of those particulate details."),
};

constexpr PanelRow cloudColourRows[] = {
    colour("Cloud Color", B::field("fogColor"), 96, {}, "Tint applied to the cloud body and glow response."),
};

constexpr PanelRow lightningRows[] = {
    slider("Frequency", B::field("lightningFrequency"), 0, 1, "%.2f",
           "Controls stochastic event cadence, from sparse to stormy."),
    slider("Flash Intensity", B::field("lightningFlashIntensity"), 0, 1.8, "%.2f",
           "Peak brightness of each lightning event."),
    slider("Bolt Length", B::field("lightningBoltLength"), 0.1, 1, "%.2f",
           "How deep bolts extend from the cloud layer."),
    slider("Branch Complexity", B::field("lightningBranchComplexity"), 0, 1, "%.2f",
           "Amount of side branching around the main trunk."),
    slider("Strike Thickness", B::field("lightningThickness"), 0.5, 3, "%.2f",
           "Scales core bolt line thickness and branch width."),
    slider("Decay", B::field("lightningDecay"), 0.1, 1.2, "%.2f", "How quickly lightning fades after each flash."),
};

// Two fields, X then Y: WeatherPanelModel answers it.
constexpr PanelRow sunPositionRows[] = {
    card("Sun Position", B::custom("sunPosition")),
};

constexpr PanelRow sunColourRows[] = {
    colour("Sun Color", B::field("sunColor"), 90),
};

constexpr PanelRow sunRows[] = {
    slider("Exposure", B::blend("sunIntensity", 0.5f, "sunBrightness", 0.5f), 0, 2, "%.2f",
           "Unified sun core and halo brightness control."),
    slider("Radius", B::field("sunRadius"), 0.05, 0.75, "%.2f", "Radial size of the illuminated area."),
    slider("Softness", B::field("sunSoftness"), 0.05, 1.2, "%.2f", "Edge falloff from core highlight to ambient fill."),
    slider("Warmth", B::field("sunWarmth"), 0, 1, "%.2f", "Color shift from cool daylight toward warmer golden tones."),
};

// The number after a header's "Expanded" name counts the groups under it, its own included: Rain's
// 3 covers places 2 to 4, Snow's 2 covers 5 and 6. Adding or removing a group inside an effect
// means changing that count. Snow, Clouds, Lightning and Sun put `whileLive` in the header's first
// lock, which holds for the whole effect, so their groups need none. Rain leaves that one at never
// and locks its switch and its slider group separately, which keeps the splash groups free.
constexpr PanelGroup groups[] = {
    {1, 12, liveSyncRows, S::always()},
    {3, 12, windRows, S::always(), whileLive},
    {2,
     12,
     rainRows,
     S::always(),
     whileLive,
     {"Rain", "cloud.rain.fill", B::field("rainEnabled"), "weatherRainExpanded", 3, L::never(), whileLive}},
    {2, 12, splashToggleRows, S::always()},
    {3, 10, splashRows, S::flagOn("rainSplashEnabled")},
    {3,
     12,
     snowRows,
     S::always(),
     L::never(),
     {"Snow", "snowflake", B::field("snowEnabled"), "weatherSnowExpanded", 2, whileLive}},
    {2, 12, snowMeltRows, S::always()},
    {3,
     12,
     cloudRows,
     S::always(),
     L::never(),
     {"Clouds", "cloud.fog.fill", B::field("fogEnabled"), "weatherFogExpanded", 2, whileLive}},
    {1, 12, cloudColourRows, S::always()},
    {3,
     12,
     lightningRows,
     S::always(),
     L::never(),
     {"Lightning", "cloud.bolt.fill", B::field("lightningEnabled"), "weatherLightningExpanded", 1, whileLive}},
    {1,
     12,
     sunPositionRows,
     S::always(),
     L::never(),
     {"Sun", "sun.max.fill", B::field("sunEnabled"), "weatherSunExpanded", 3, whileLive}},
    {1, 12, sunColourRows, S::always()},
    {3, 12, sunRows, S::always()},
};

// These stop the build when a headed group moves without its constant: a group added before Snow
// would push it from place 5 to 6, and the Snow check would fail. The places without a header
// (live sync, wind and the two splash groups) have no such check and must be compared by hand.
static_assert(groups[weather_groups::rain].header.title == "Rain");
static_assert(groups[weather_groups::snow].header.title == "Snow");
static_assert(groups[weather_groups::clouds].header.title == "Clouds");
static_assert(groups[weather_groups::lightning].header.title == "Lightning");
static_assert(groups[weather_groups::sun].header.title == "Sun");

} // namespace

// A const object at namespace scope is normally local to its file; the extern declaration in the
// included header is what lets other files link to this one.
const PanelTable weatherPanelTable{"weather", groups};

} // namespace halcyonite::ui
