// Current conditions to weather parameters: the documented cases one by one,
// and a second implementation in Python over a few hundred seeded random
// conditions that must agree with ours field by field, to the float.

#include "weather/WeatherConditionMapping.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace halcyonite {
namespace {

// Checks the mapping from conditions to effect settings in two ways. The hand-written tests start
// from the calm day built here, change a few values and compare switches and tuning with worked
// numbers. The last test feeds random conditions to both the C++ mapping and the Python script,
// flattens our result with fields() and compares the two lists position by position. The order of
// fields() and the order of the script's output therefore have to change together. Values not set
// here keep their defaults, and the expected wind speed of 0.2 relies on a default wind of zero.
CurrentWeatherConditions calm()
{
    CurrentWeatherConditions c;
    c.temperature2M = 20;
    c.relativeHumidity2M = 40;
    c.cloudCover = 0;
    c.weatherCode = 0;
    c.isDay = 1;
    return c;
}

TEST(WeatherConditionMapping, clearDayShowsOnlyTheSun)
{
    // With no cloud the sun terms are at their highest: intensity is 0.25 + 1.2 = 1.45 and
    // brightness 0.35 + 1.1 = 1.45. Fog coverage is 0.08 plus a tenth of the 0.4 humidity, which
    // gives 0.12 although fog is off.
    const WeatherParameters p = mapConditionsToWeatherParameters(calm());
    EXPECT_FALSE(p.liveSyncEnabled);
    EXPECT_FALSE(p.rainEnabled);
    EXPECT_FALSE(p.snowEnabled);
    EXPECT_FALSE(p.fogEnabled);
    EXPECT_FALSE(p.lightningEnabled);
    EXPECT_TRUE(p.sunEnabled);
    EXPECT_FLOAT_EQ(p.ambientDimness, 0.1f);
    EXPECT_FLOAT_EQ(p.sun.intensity, 1.45f);
    EXPECT_FLOAT_EQ(p.sun.brightness, 1.45f);
    EXPECT_FLOAT_EQ(p.sun.radius, 0.45f);
    EXPECT_FLOAT_EQ(p.sun.softness, 0.72f);
    EXPECT_FLOAT_EQ(p.sun.warmth, 1.0f) << "0.45 + 20/35 is clamped";
    EXPECT_FLOAT_EQ(p.fog.coverage, 0.12f);
    EXPECT_FLOAT_EQ(p.snow.rate, 0.0f);
    // The rain rate rests at 1 when rain is off, while the snow rate rests at 0.
    EXPECT_FLOAT_EQ(p.rain.rate, 1.0f);
    EXPECT_FLOAT_EQ(p.sharedWindSpeed, 0.2f);
    EXPECT_EQ(p.fog.color, (RGBColor{0.72f, 0.82f, 0.93f}));
    EXPECT_EQ(p.sun.color, (RGBColor{1.0f, 0.93f, 0.8f}));
}

TEST(WeatherConditionMapping, heavyRainAtNight)
{
    CurrentWeatherConditions c = calm();
    c.weatherCode = 65;
    c.isDay = 0;
    c.cloudCover = 100;
    // The larger of rain and precipitation counts, here 9. Times 0.125 that is 1.125, clamped to
    // 1, so the rain rate reaches its top value 1 + 3 = 4.
    c.rain = 9;
    c.precipitation = 8;
    c.snowfall = 0;
    // Both amounts stay under the 0.05 that switches snow on, yet the second still darkens the
    // scene: 0.9 + 0.3 * 0.01 = 0.903.
    for (const double snowfall : {0.0, 0.04}) {
        c.snowfall = snowfall;
        const WeatherParameters p = mapConditionsToWeatherParameters(c);
        EXPECT_TRUE(p.rainEnabled);
        EXPECT_FALSE(p.sunEnabled);
        EXPECT_FLOAT_EQ(p.rain.rate, 4.0f);
        EXPECT_GE(p.rain.fallSpeed, 8.6f);
        // Uncapped this would be 0.08 + 0.48 + 0.04 = 0.60.
        EXPECT_FLOAT_EQ(p.fog.coverage, 0.56f) << "capped while it rains";
        EXPECT_FLOAT_EQ(p.snow.brightness, 1.05f);
        EXPECT_FLOAT_EQ(p.ambientDimness, float(0.1 + 0.45 + 0.35 + 0.3 * snowfall * 0.25));
        EXPECT_EQ(p.fog.color, (RGBColor{0.43f, 0.5f, 0.62f}));
    }
    // A snowfall of 4 gives the full snow share, so the sum is 0.1 + 0.45 + 0.35 + 0.3 = 1.2
    // before the cap.
    c.snowfall = 4;
    EXPECT_FLOAT_EQ(mapConditionsToWeatherParameters(c).ambientDimness, 0.95f) << "capped";
}

TEST(WeatherConditionMapping, thresholdsOfTheSwitches)
{
    // One change to a calm day and the one switch it is expected to set or leave alone.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(CurrentWeatherConditions&);
        // A pointer to member lets a single table cover different switches.
        bool WeatherParameters::*flag;
        bool expected;
    };
    // The cases sit on the limits to fix which side each belongs to. Snow needs more than 0.2 or
    // 0.05, while fog starts at exactly 88 % humidity or 70 % cloud, and the sun is gone at
    // exactly 75 % cloud.
    const Case cases[] = {
        {"freezing amount 0.3 at 0 degrees snows",
         [](auto& c) {
             // Snowfall stays 0 here, so snow can come only from the rule for precipitation at or
             // below freezing.
             c.precipitation = 0.3;
             c.temperature2M = 0;
         },
         &WeatherParameters::snowEnabled, true},
        {"amount exactly 0.2 at 0 degrees does not",
         [](auto& c) {
             c.precipitation = 0.2;
             c.temperature2M = 0;
         },
         &WeatherParameters::snowEnabled, false},
        {"snowfall exactly 0.05 does not snow", [](auto& c) { c.snowfall = 0.05; }, &WeatherParameters::snowEnabled,
         false},
        {"snowfall 0.06 snows", [](auto& c) { c.snowfall = 0.06; }, &WeatherParameters::snowEnabled, true},
        {"humidity exactly 88 % is fog", [](auto& c) { c.relativeHumidity2M = 88; }, &WeatherParameters::fogEnabled,
         true},
        {"cloud exactly 70 % is fog", [](auto& c) { c.cloudCover = 70; }, &WeatherParameters::fogEnabled, true},
        {"cloud exactly 75 % hides the sun", [](auto& c) { c.cloudCover = 75; }, &WeatherParameters::sunEnabled, false},
        {"cloud 74 % keeps it", [](auto& c) { c.cloudCover = 74; }, &WeatherParameters::sunEnabled, true},
        {"drizzle switches rain on", [](auto& c) { c.weatherCode = 51; }, &WeatherParameters::rainEnabled, true},
        {"an amount of 0.1 switches rain on", [](auto& c) { c.rain = 0.1; }, &WeatherParameters::rainEnabled, true},
        {"is_day 2 is night", [](auto& c) { c.isDay = 2; }, &WeatherParameters::sunEnabled, false},
    };
    for (const Case& k : cases) {
        // A fresh calm day each time, so the change of one case does not leak into the next.
        CurrentWeatherConditions c = calm();
        k.change(c);
        EXPECT_EQ(mapConditionsToWeatherParameters(c).*k.flag, k.expected) << k.what;
    }
}

TEST(WeatherConditionMapping, windDirectionKeepsItsSign)
{
    // The result is the remainder after whole turns, with the sign of the input: 725 - 720 = 5 and
    // -725 + 720 = -5. A value such as -90 is not turned into 270.
    const std::pair<double, float> cases[] = {{360, 0.0f}, {-90, -90.0f}, {-30, -30.0f}, {725, 5.0f}, {-725, -5.0f}};
    for (const auto& [degrees, expected] : cases) {
        CurrentWeatherConditions c = calm();
        c.windDirection10M = degrees;
        EXPECT_FLOAT_EQ(mapConditionsToWeatherParameters(c).sharedWindDirection, expected) << degrees;
    }
}

TEST(WeatherConditionMapping, thunderWithoutRainLeavesTheSunOn)
{
    // The amounts are still zero and 95 is not a rain code, so rain stays off. Cloud at 50 % is
    // under the 75 % that hides the sun.
    CurrentWeatherConditions c = calm();
    c.weatherCode = 95;
    c.cloudCover = 50;
    const WeatherParameters p = mapConditionsToWeatherParameters(c);
    EXPECT_TRUE(p.lightningEnabled);
    EXPECT_FALSE(p.rainEnabled);
    EXPECT_TRUE(p.sunEnabled);
    EXPECT_LE(p.fog.coverage, 0.56f) << "thunder counts as precipitating";
}

TEST(WeatherConditionMapping, theTuningOfAnEffectThatIsOffIsWrittenToo)
{
    CurrentWeatherConditions c = calm();
    // 45 is where the wind share reaches 1, so each wind term counts in full: flutter 0.15 + 0.8 =
    // 0.95, snow fall speed 1.8 + 0.7 = 2.5, drop length 2.0 + 0.6 = 2.6.
    c.windSpeed10M = 45;
    const WeatherParameters p = mapConditionsToWeatherParameters(c);
    // If either effect were on, the values below would say nothing about effects that are off.
    ASSERT_FALSE(p.snowEnabled);
    ASSERT_FALSE(p.lightningEnabled);
    EXPECT_FLOAT_EQ(p.snow.flutter, 0.95f);
    EXPECT_FLOAT_EQ(p.snow.fallSpeed, 2.5f);
    EXPECT_FLOAT_EQ(p.lightning.frequency, 0.2f);
    EXPECT_FLOAT_EQ(p.rain.dropLength, 2.6f);
}

TEST(WeatherConditionMapping, conditionNames)
{
    // The codes 48, 57, 67, 77 and 99 are each the highest of their group in this table; -1 and
    // 100 lie outside the groups and must get the fallback name.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, "Mixed Conditions"}, {0, "Clear"}, {2, "Partly Cloudy"}, {3, "Overcast"},      {48, "Fog"},
        {57, "Drizzle"},          {67, "Rain"}, {77, "Snow"},         {99, "Thunderstorm"}, {100, "Mixed Conditions"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(weatherConditionName(code), QString::fromUtf8(name)) << code;
}

// --- A second implementation ---

// Every field of the record, in one order, as float bits or 0/1.
std::vector<std::pair<std::string, std::uint32_t>> fields(const WeatherParameters& p)
{
    // The comparison goes by position, so a new field has to be added at the same place here and
    // in the script's list. The names serve only the failure messages.
    std::vector<std::pair<std::string, std::uint32_t>> out;
    // Comparing bits leaves no tolerance: neighbouring floats differ, and so do 0 and -0.
    const auto f = [&](const char* name, float v) { out.emplace_back(name, std::bit_cast<std::uint32_t>(v)); };
    const auto b = [&](const char* name, bool v) { out.emplace_back(name, v ? 1u : 0u); };
    b("liveSyncEnabled", p.liveSyncEnabled);
    b("rainEnabled", p.rainEnabled);
    b("snowEnabled", p.snowEnabled);
    b("fogEnabled", p.fogEnabled);
    b("sunEnabled", p.sunEnabled);
    b("lightningEnabled", p.lightningEnabled);
    f("sharedWindDirection", p.sharedWindDirection);
    f("sharedWindSpeed", p.sharedWindSpeed);
    f("sharedTurbulence", p.sharedTurbulence);
    f("ambientDimness", p.ambientDimness);
    // The two rates follow their own switch: with the effect off, rain.rate is 1 and snow.rate is
    // 0. Most of the other amounts are worked out whether the effect is on or not.
    f("rain.rate", p.rain.rate);
    f("rain.dropLength", p.rain.dropLength);
    f("rain.dropThickness", p.rain.dropThickness);
    f("rain.fallSpeed", p.rain.fallSpeed);
    // A switch in the middle of the floats, matching the script, which prints its rain switch a
    // second time at this place.
    b("rain.splashEnabled", p.rain.splashEnabled);
    f("rain.splash", p.rain.splash);
    f("rain.splashSize", p.rain.splashSize);
    f("rain.splashSpread", p.rain.splashSpread);
    f("rain.splashVerticalSpread", p.rain.splashVerticalSpread);
    f("rain.splashSpeed", p.rain.splashSpeed);
    f("rain.splashGravity", p.rain.splashGravity);
    f("snow.rate", p.snow.rate);
    f("snow.particleSize", p.snow.particleSize);
    f("snow.fallSpeed", p.snow.fallSpeed);
    f("snow.flutter", p.snow.flutter);
    // Falls with warmth and is clamped at zero. At 20 degrees the factor 1 - 20/6 is negative, so
    // nothing accumulates.
    f("snow.accumulate", p.snow.accumulate);
    // Zero below freezing, then a 7.5th of the temperature up to 1.2, which is reached at 9
    // degrees.
    f("snow.melt", p.snow.melt);
    f("snow.brightness", p.snow.brightness);
    f("fog.speed", p.fog.speed);
    f("fog.glow", p.fog.glow);
    f("fog.brightness", p.fog.brightness);
    // The cap of 0.56 applies when rain, snow or lightning is on; otherwise the limit is 0.82.
    f("fog.coverage", p.fog.coverage);
    f("fog.particleCoverage", p.fog.particleCoverage);
    f("fog.particleVisibility", p.fog.particleVisibility);
    // Colours are spread into three entries, as the script does, and depend only on day or night.
    f("fog.color.r", p.fog.color.red);
    f("fog.color.g", p.fog.color.green);
    f("fog.color.b", p.fog.color.blue);
    // The script gives the same position for each input, so these two entries guard constants.
    f("sun.positionX", p.sun.positionX);
    f("sun.positionY", p.sun.positionY);
    f("sun.color.r", p.sun.color.red);
    f("sun.color.g", p.sun.color.green);
    f("sun.color.b", p.sun.color.blue);
    f("sun.intensity", p.sun.intensity);
    f("sun.brightness", p.sun.brightness);
    f("sun.radius", p.sun.radius);
    f("sun.softness", p.sun.softness);
    f("sun.warmth", p.sun.warmth);
    // The lightning values grow with the rain amount, not with the thunder code, so they vary for
    // inputs without thunder too.
    f("lightning.frequency", p.lightning.frequency);
    f("lightning.flashIntensity", p.lightning.flashIntensity);
    f("lightning.boltLength", p.lightning.boltLength);
    f("lightning.branchComplexity", p.lightning.branchComplexity);
    f("lightning.thickness", p.lightning.thickness);
    f("lightning.decay", p.lightning.decay);
    return out;
}

// The same tables, written again from the description of the mapping; prints
// one line of field values (float32 bits as hex, switches as 0/1) per input.
const char* pythonMapping = R"PY(
import json, math, struct, sys

def f32(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]

def clamp(x, lo, hi):
    if x <= lo: return lo
    if x > hi: return hi
    return x

RAIN = {51, 53, 55, 56, 57, 61, 63, 65, 66, 67, 80, 81, 82}
SNOW = {71, 73, 75, 77, 85, 86}
THUNDER = {95, 96, 99}
FOG = {45, 48}

for line in sys.stdin:
    k = json.loads(line)
    code = k["weather_code"]
    c = clamp(k["cloud_cover"] / 100, 0, 1)
    h = clamp(k["relative_humidity_2m"] / 100, 0, 1)
    amount = k["rain"] if k["rain"] > k["precipitation"] else k["precipitation"]
    r = clamp(amount * 0.125, 0, 1)
    s = clamp(k["snowfall"] * 0.25, 0, 1)
    w = clamp(k["wind_speed_10m"] / 45, 0, 1)
    t = k["temperature_2m"]
    tp = t if t >= 0 else 0
    day = k["is_day"] == 1
    rain_on = code in RAIN or amount >= 0.1
    snow_on = code in SNOW or k["snowfall"] > 0.05 or (amount > 0.2 and t <= 0)
    fog_on = code in FOG or c >= 0.7 or h >= 0.88
    sun_on = day and not rain_on and c < 0.75 and not snow_on
    lightning_on = code in THUNDER
    precip = rain_on or snow_on or lightning_on
    base = 0.08 + c * 0.48 + h * 0.1
    coverage = 0 if base <= 0 else min(base, 0.82)
    if base > 0 and precip: coverage = min(coverage, 0.56)
    out = [
        int(False), int(rain_on), int(snow_on), int(fog_on), int(sun_on), int(lightning_on),
        f32(math.fmod(k["wind_direction_10m"], 360)), f32(w * 2.8 + 0.2),
        f32(clamp(w * 0.9 + 0.05 + r * 0.25, 0, 1.5)),
        f32(clamp(0.1 + c * 0.45 + r * 0.35 + s * 0.3, 0, 0.95)),
        f32(r * 3.0 + 1.0 if rain_on else 1.0), f32(clamp(2.0 + r * 1.6 + w * 0.6, 2.0, 4.0)),
        f32(clamp(1.0 + r * 0.9, 1.0, 2.5)), f32(clamp(3.7 + r * 4.9 + w * 0.9, 3.7, 10.0)),
        int(rain_on), f32(clamp(20 + r * 75, 0, 100)), f32(clamp(1.1 + r * 1.8, 0.5, 4.0)),
        f32(clamp(0.7 + r * 0.8, 0.5, 2.0)), f32(clamp(0.7 + r * 0.7, 0.5, 2.0)),
        f32(clamp(0.7 + r * 0.8, 0.5, 2.0)), f32(clamp(0.65 + r * 0.35, 0.5, 2.0)),
        f32(clamp(7.5 + s * 12.5, 7.5, 20.0) if snow_on else 0),
        f32(clamp(1.7 + s * 2.4, 1.7, 6.4)), f32(clamp(1.8 + 2 * s + w * 0.7, 1.8, 5.0)),
        f32(clamp(0.15 + w * 0.8, 0, 1.5)), f32(clamp((0.7 + s * 2.7) * (1 - tp / 6), 0, 5.0)),
        f32(clamp(t / 7.5, 0, 1.2) if t >= 0 else 0), f32(1.2 if day else 1.05),
        f32(clamp(0.05 + w * 0.22, 0.02, 0.5)),
        f32(clamp(0.2 - c * 0.1, 0, 2.0) if day else 0.08),
        f32(clamp(0.9 - c * 0.3, 0, 2.0) if day else clamp(0.45 + c * 0.35, 0, 2.0)),
        f32(coverage), f32(clamp(0.16 + h * 0.38, 0, 0.78)), f32(clamp(0.18 + c * 0.34, 0, 1.25)),
    ]
    out += [f32(v) for v in ((0.72, 0.82, 0.93) if day else (0.43, 0.5, 0.62))]
    out += [f32(0.88), f32(0.12)]
    out += [f32(v) for v in ((1.0, 0.93, 0.8) if day else (0.7, 0.75, 0.88))]
    out += [
        f32(clamp(0.25 + (1 - c) * 1.2, 0, 2.0)), f32(clamp(0.35 + (1 - c) * 1.1, 0, 2.0)),
        f32(clamp(0.2 + (1 - c) * 0.25, 0.05, 0.75)), f32(clamp(0.72 + c * 0.18, 0.05, 1.2)),
        f32(clamp(0.45 + tp / 35, 0, 1.0)),
        f32(clamp(0.2 + r * 0.8, 0, 1.0)), f32(clamp(0.8 + r * 0.9, 0, 1.8)),
        f32(clamp(0.45 + r * 0.45, 0.1, 1.0)), f32(clamp(0.35 + r * 0.6, 0, 1.0)),
        f32(clamp(1.4 + r * 1.2, 0.5, 3.0)), f32(clamp(0.35 + r * 0.45, 0.1, 1.2)),
    ]
    print(" ".join("%x" % v for v in out))
)PY";

// Draws one set of conditions, weighted so that the switches are seen both on and off. Each value
// is drawn in its own statement, which fixes the order in which the generator is used; moving a
// line changes all later inputs.
CurrentWeatherConditions randomConditions(std::mt19937_64& random)
{
    // The standard does not fix the exact numbers this distribution yields, so another standard
    // library may give other inputs. The comparison still holds, as both sides get the same
    // values.
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
    // Now and then a value right on a threshold of the tables.
    const auto sometimes = [&](double exact, double lo, double hi) {
        // A continuous draw would hardly ever hit a limit exactly, and exact hits are what tell >
        // from >=.
        return unit(random) < 0.1 ? exact : between(lo, hi);
    };
    // Holds each code of the script's four sets, the codes 0 to 3, and some that belong to no set
    // (-1, 4, 100, 1000).
    static const std::int64_t codes[] = {0,  1,  2,  3,  45, 48, 51, 53, 55, 56, 57, 61, 63, 65, 66,  67,
                                         71, 73, 75, 77, 80, 81, 82, 85, 86, 95, 96, 99, -1, 4,  100, 1000};
    CurrentWeatherConditions c;
    c.temperature2M = sometimes(0, -30, 40);
    c.relativeHumidity2M = sometimes(88, 0, 100);
    // Frequent zeros are needed because nearly any other amount is at least 0.1 and switches rain
    // on, which would leave few inputs with the sun showing.
    c.precipitation = unit(random) < 0.4 ? 0 : sometimes(0.2, 0, 12);
    c.rain = unit(random) < 0.4 ? 0 : sometimes(0.1, 0, 12);
    c.snowfall = unit(random) < 0.5 ? 0 : sometimes(0.05, 0, 6);
    // Cloud has two limits, 70 for fog and 75 for the sun, so the exact value is picked between
    // them first.
    c.cloudCover = sometimes(unit(random) < 0.5 ? 70 : 75, 0, 100);
    // Goes to twice the 45 at which the wind share is clamped, so both sides of the clamp are
    // drawn.
    c.windSpeed10M = between(0, 90);
    // More than two turns each way, so the remainder is tried with both signs.
    c.windDirection10M = between(-800, 800);
    c.weatherCode = codes[random() % std::size(codes)];
    // Gives 0, 1 or 2; only 1 is day, so 2 has to be treated like 0.
    c.isDay = std::int64_t(random() % 3);
    return c;
}

TEST(WeatherConditionMapping, agreesWithASecondImplementationFieldByField)
{
    // A fixed seed, so a failing input comes back on the next run with the same library.
    std::mt19937_64 random(20261214);
    std::vector<CurrentWeatherConditions> inputs;
    QByteArray lines;
    for (int i = 0; i < 400; ++i) {
        const CurrentWeatherConditions c = randomConditions(random);
        inputs.push_back(c);
        // The keys must be the ones the script reads. The text also has to carry each double
        // exactly, or the results could differ in their last bits. The casts select the 64-bit
        // integer form of a JSON value even where std::int64_t and qint64 are different types.
        const QJsonObject k{{"temperature_2m", c.temperature2M},
                            {"relative_humidity_2m", c.relativeHumidity2M},
                            {"precipitation", c.precipitation},
                            {"rain", c.rain},
                            {"snowfall", c.snowfall},
                            {"cloud_cover", c.cloudCover},
                            {"wind_speed_10m", c.windSpeed10M},
                            {"wind_direction_10m", c.windDirection10M},
                            {"weather_code", qint64(c.weatherCode)},
                            {"is_day", qint64(c.isDay)}};
        // The compact form has no line breaks, and the script takes each line as one input.
        lines += QJsonDocument(k).toJson(QJsonDocument::Compact) + '\n';
    }
    QProcess python;
    // Passing the script with -c leaves standard input free for the conditions.
    python.start(QStringLiteral(HALCYONITE_PYTHON), {QStringLiteral("-c"), QString::fromUtf8(pythonMapping)});
    ASSERT_TRUE(python.waitForStarted(30000));
    python.write(lines);
    // The script loops until its input ends. Without this it would go on waiting for lines and the
    // wait below would time out. Data already written is still sent first.
    python.closeWriteChannel();
    // While waiting, QProcess also sends the buffered input and collects the output, so no event
    // loop is needed.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> answers = python.readAllStandardOutput().split('\n');
    // At least, not exactly: the output ends in a newline, so the split leaves an empty piece at
    // the end, 401 pieces for 400 inputs.
    ASSERT_GE(answers.size(), qsizetype(inputs.size()));

    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto ours = fields(mapConditionsToWeatherParameters(inputs[i]));
        const QList<QByteArray> theirs = answers[qsizetype(i)].split(' ');
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same position. It also catches a field added on one side only.
        ASSERT_EQ(theirs.size(), qsizetype(ours.size())) << "input " << i;
        for (std::size_t f = 0; f < ours.size(); ++f) {
            bool ok = false;
            // Switches are printed as 0 or 1 and read the same in base 16, so one conversion
            // serves both kinds of entry.
            const auto expected = std::uint32_t(theirs[qsizetype(f)].toULong(&ok, 16));
            ASSERT_TRUE(ok);
            // The script calculates in double and rounds to float once at the end, so the C++ side
            // has to arrive at the same rounding. In the message a switch is shown as float bits
            // too, so a 1 appears as about 1.4e-45.
            EXPECT_EQ(ours[f].second, expected)
                << ours[f].first << " of input " << i << ": " << std::bit_cast<float>(ours[f].second) << " vs "
                << std::bit_cast<float>(expected) << " (" << lines.split('\n')[qsizetype(i)].toStdString() << ")";
        }
    }
}

} // namespace
} // namespace halcyonite
