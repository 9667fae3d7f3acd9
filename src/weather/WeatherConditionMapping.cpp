/*
 * Turns one set of conditions into theme parameters, and weather codes into names. The mapping
 * first reduces the readings to fractions from 0 to 1, then decides which effects are on from the
 * code and from thresholds on the measures, and last fills in the tuning, largely as a base plus
 * weighted fractions clamped to a range. The switches must be set before the tuning, since rain
 * rate, snow rate and fog coverage depend on them.
 */
#include "weather/WeatherConditionMapping.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace halcyonite {

namespace {

// lo when x <= lo, hi when x > hi, x otherwise.
double clamp(double x, double lo, double hi)
{
    // NaN fails both comparisons and comes back unchanged.
    if (x <= lo)
        return lo;
    if (x > hi)
        return hi;
    return x;
}

template <std::size_t N>
bool contains(const std::array<std::int64_t, N>& codes, std::int64_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The effect switches and the name table group the codes differently:
// drizzle switches rain on like rain does, and thunder alone is not rain.
constexpr std::array<std::int64_t, 13> rainCodes{51, 53, 55, 56, 57, 61, 63, 65, 66, 67, 80, 81, 82};
constexpr std::array<std::int64_t, 6> snowCodes{71, 73, 75, 77, 85, 86};
constexpr std::array<std::int64_t, 3> thunderCodes{95, 96, 99};
constexpr std::array<std::int64_t, 2> fogCodes{45, 48};

RGBColor colour(double r, double g, double b)
{
    return {float(r), float(g), float(b)};
}

} // namespace

WeatherParameters mapConditionsToWeatherParameters(const CurrentWeatherConditions& k)
{
    const double c = clamp(k.cloudCover / 100, 0, 1);
    const double h = clamp(k.relativeHumidity2M / 100, 0, 1);
    // Takes the larger of the two figures, so rain above the reported total still counts. An
    // amount of 2 then gives r = 0.25, and 8 or more gives 1.
    const double amount = k.rain > k.precipitation ? k.rain : k.precipitation;
    const double r = clamp(amount * 0.125, 0, 1);
    const double s = clamp(k.snowfall * 0.25, 0, 1);
    const double w = clamp(k.windSpeed10M / 45, 0, 1);
    // Below freezing counts as 0, so the snow and sun formulas that use warmT never see a negative
    // temperature.
    const double warmT = k.temperature2M >= 0 ? k.temperature2M : 0;
    const bool day = k.isDay == 1;

    WeatherParameters p;
    p.liveSyncEnabled = false;
    // The measure can switch an effect on when the code does not: code 3 with an amount of 0.1
    // turns rain on. Rain and snow may both be on, as with an amount of 0.3 at -1 degrees.
    p.rainEnabled = contains(rainCodes, k.weatherCode) || amount >= 0.1;
    p.snowEnabled = contains(snowCodes, k.weatherCode) || k.snowfall > 0.05 || (amount > 0.2 && k.temperature2M <= 0);
    p.fogEnabled = contains(fogCodes, k.weatherCode) || c >= 0.7 || h >= 0.88;
    // Needs the rain and snow switches set above. Neither thunder nor fog rules the sun out: a dry
    // day at 72 percent cloud has both fog and sun.
    p.sunEnabled = day && !p.rainEnabled && c < 0.75 && !p.snowEnabled;
    p.lightningEnabled = contains(thunderCodes, k.weatherCode);
    const bool precipitating = p.rainEnabled || p.snowEnabled || p.lightningEnabled;

    // Wraps 360 to 0 and 370 to 10; fmod keeps the sign of a negative input.
    p.sharedWindDirection = float(std::fmod(k.windDirection10M, 360.0));
    p.sharedWindSpeed = float(w * 2.8 + 0.2);
    p.sharedTurbulence = float(clamp(w * 0.9 + 0.05 + r * 0.25, 0, 1.5));
    // The weights add up to more than the cap: with c, r and s all 1 the sum is 1.2, stored as
    // 0.95.
    p.ambientDimness = float(clamp(0.1 + c * 0.45 + r * 0.35 + s * 0.3, 0, 0.95));

    auto& rain = p.rain;
    rain.rate = float(p.rainEnabled ? r * 3.0 + 1.0 : 1.0);
    rain.dropLength = float(clamp(2.0 + r * 1.6 + w * 0.6, 2.0, 4.0));
    rain.dropThickness = float(clamp(1.0 + r * 0.9, 1.0, 2.5));
    rain.fallSpeed = float(clamp(3.7 + r * 4.9 + w * 0.9, 3.7, 10.0));
    rain.splashEnabled = p.rainEnabled;
    rain.splash = float(clamp(20 + r * 75, 0, 100));
    rain.splashSize = float(clamp(1.1 + r * 1.8, 0.5, 4.0));
    rain.splashSpread = float(clamp(0.7 + r * 0.8, 0.5, 2.0));
    rain.splashVerticalSpread = float(clamp(0.7 + r * 0.7, 0.5, 2.0));
    rain.splashSpeed = float(clamp(0.7 + r * 0.8, 0.5, 2.0));
    rain.splashGravity = float(clamp(0.65 + r * 0.35, 0.5, 2.0));

    auto& snow = p.snow;
    snow.rate = float(p.snowEnabled ? clamp(7.5 + s * 12.5, 7.5, 20.0) : 0.0);
    snow.particleSize = float(clamp(1.7 + s * 2.4, 1.7, 6.4));
    snow.fallSpeed = float(clamp(1.8 + 2 * s + w * 0.7, 1.8, 5.0));
    snow.flutter = float(clamp(0.15 + w * 0.8, 0, 1.5));
    // Less snow settles as it warms: the full amount at 0 degrees, half of it at 3, none from 6
    // on.
    snow.accumulate = float(clamp((0.7 + s * 2.7) * (1 - warmT / 6), 0, 5.0));
    snow.melt = float(k.temperature2M >= 0 ? clamp(k.temperature2M / 7.5, 0, 1.2) : 0.0);
    snow.brightness = float(day ? 1.2 : 1.05);

    auto& fog = p.fog;
    fog.speed = float(clamp(0.05 + w * 0.22, 0.02, 0.5));
    fog.glow = float(day ? clamp(0.2 - c * 0.1, 0, 2.0) : 0.08);
    fog.brightness = float(day ? clamp(0.9 - c * 0.3, 0, 2.0) : clamp(0.45 + c * 0.35, 0, 2.0));
    // Lies between 0.08 and 0.66. The 0.56 cap below matters only under heavy cloud: full cloud
    // and humidity give 0.66 when dry and 0.56 with rain, snow or thunder.
    const double base = 0.08 + c * 0.48 + h * 0.1;
    double coverage = 0;
    if (base > 0) {
        coverage = std::min(base, 0.82);
        if (precipitating)
            coverage = std::min(coverage, 0.56);
    }
    fog.coverage = float(coverage);
    fog.particleCoverage = float(clamp(0.16 + h * 0.38, 0, 0.78));
    fog.particleVisibility = float(clamp(0.18 + c * 0.34, 0, 1.25));
    fog.color = day ? colour(0.72, 0.82, 0.93) : colour(0.43, 0.5, 0.62);

    auto& sun = p.sun;
    sun.positionX = 0.88f;
    sun.positionY = 0.12f;
    sun.color = day ? colour(1.0, 0.93, 0.8) : colour(0.7, 0.75, 0.88);
    sun.intensity = float(clamp(0.25 + (1 - c) * 1.2, 0, 2.0));
    sun.brightness = float(clamp(0.35 + (1 - c) * 1.1, 0, 2.0));
    sun.radius = float(clamp(0.2 + (1 - c) * 0.25, 0.05, 0.75));
    sun.softness = float(clamp(0.72 + c * 0.18, 0.05, 1.2));
    // Reaches its cap at 19.25 degrees, as 0.45 + 19.25 / 35 = 1.
    sun.warmth = float(clamp(0.45 + warmT / 35, 0, 1.0));

    auto& lightning = p.lightning;
    lightning.frequency = float(clamp(0.2 + r * 0.8, 0, 1.0));
    lightning.flashIntensity = float(clamp(0.8 + r * 0.9, 0, 1.8));
    lightning.boltLength = float(clamp(0.45 + r * 0.45, 0.1, 1.0));
    lightning.branchComplexity = float(clamp(0.35 + r * 0.6, 0, 1.0));
    lightning.thickness = float(clamp(1.4 + r * 1.2, 0.5, 3.0));
    lightning.decay = float(clamp(0.35 + r * 0.45, 0.1, 1.2));
    return p;
}

QString weatherConditionName(std::int64_t code)
{
    switch (code) {
    case 0: return QStringLiteral("Clear");
    case 1:
    case 2: return QStringLiteral("Partly Cloudy");
    case 3: return QStringLiteral("Overcast");
    case 45:
    case 48: return QStringLiteral("Fog");
    case 51:
    case 53:
    case 55:
    case 56:
    case 57: return QStringLiteral("Drizzle");
    case 61:
    case 63:
    case 65:
    case 66:
    case 67:
    case 80:
    case 81:
    case 82: return QStringLiteral("Rain");
    case 71:
    case 73:
    case 75:
    case 77:
    case 85:
    case 86: return QStringLiteral("Snow");
    case 95:
    case 96:
    case 99: return QStringLiteral("Thunderstorm");
    default: return QStringLiteral("Mixed Conditions");
    }
}

} // namespace halcyonite
