// Feeds arbitrary bytes to the reader of the forecast service's reply, the
// one input of live weather that comes from the network, and carries what it
// accepts on through the mapping and the status line.
//
// Aborts when:
//   - an accepted reply holds a measure that is not finite;
//   - the mapped weather parameters hold a value that is not finite, or
//     switch live sync on;
//   - mapping the same conditions twice differs;
//   - the status line is not "Synced: <name> • <whole number>C".
// AddressSanitizer and UndefinedBehaviorSanitizer are on.

#include "weather/ForecastReply.h"
#include "weather/LiveWeatherStatusText.h"
#include "weather/WeatherConditionMapping.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace halcyonite;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "forecast reply fuzzer: %s\n", what);
        std::abort();
    }
}

bool finite(float v)
{
    return std::isfinite(v);
}

bool allFinite(const WeatherParameters& p)
{
    const float values[] = {
        p.sharedWindDirection,
        p.sharedWindSpeed,
        p.sharedTurbulence,
        p.ambientDimness,
        p.rain.rate,
        p.rain.dropLength,
        p.rain.dropThickness,
        p.rain.fallSpeed,
        p.rain.splash,
        p.rain.splashSize,
        p.rain.splashSpread,
        p.rain.splashVerticalSpread,
        p.rain.splashSpeed,
        p.rain.splashGravity,
        p.snow.rate,
        p.snow.particleSize,
        p.snow.fallSpeed,
        p.snow.flutter,
        p.snow.accumulate,
        p.snow.melt,
        p.snow.brightness,
        p.fog.speed,
        p.fog.glow,
        p.fog.brightness,
        p.fog.coverage,
        p.fog.particleCoverage,
        p.fog.particleVisibility,
        p.fog.color.red,
        p.fog.color.green,
        p.fog.color.blue,
        p.sun.positionX,
        p.sun.positionY,
        p.sun.color.red,
        p.sun.color.green,
        p.sun.color.blue,
        p.sun.intensity,
        p.sun.brightness,
        p.sun.radius,
        p.sun.softness,
        p.sun.warmth,
        p.lightning.frequency,
        p.lightning.flashIntensity,
        p.lightning.boltLength,
        p.lightning.branchComplexity,
        p.lightning.thickness,
        p.lightning.decay,
    };
    for (const float v : values)
        if (!finite(v))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto reply = decodeForecastReply(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply) {
        require(!reply.error().describe().empty(), "a refusal without a message");
        return 0;
    }
    const CurrentWeatherConditions& c = *reply;
    for (const double v : {c.temperature2M, c.relativeHumidity2M, c.precipitation, c.rain, c.snowfall, c.cloudCover,
                           c.windSpeed10M, c.windDirection10M})
        require(std::isfinite(v), "a measure that is not finite");

    const WeatherParameters mapped = mapConditionsToWeatherParameters(c);
    require(allFinite(mapped), "a mapped value that is not finite");
    require(!mapped.liveSyncEnabled, "the mapping switched live sync on");
    require(mapped == mapConditionsToWeatherParameters(c), "the mapping is not deterministic");

    static const QRegularExpression synced(QStringLiteral("^Synced: [A-Za-z ]+ \u2022 -?[0-9]+C$"));
    const QString status = syncedStatusText(c);
    require(synced.match(status).hasMatch(), "a status line of another form");
    return 0;
}
