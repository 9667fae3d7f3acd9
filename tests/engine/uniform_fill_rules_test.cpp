// The formulas behind the uniform fill, one behaviour at a time: the
// autopilot's path, the ASCII glyph count and atlas shape, the weather
// particle budget and the tide's line density.

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>

#include "engine/UniformFillRules.h"
#include "settings/TideParameters.h"
#include "settings/WeatherParameters.h"

namespace halcyonite {
namespace {

// Inputs and expected result for one call of autopilotCursorPoint. The point is a fraction of the
// display, so x 0.646 lies at about 1240 pixels on a display 1920 wide.
struct AutopilotCase {
    float time;
    float speed;
    float x;
    float y;
};

TEST(AutopilotCursorPoint, FollowsItsWavesAtKnownTimes)
{
    // Reference points from the same formula evaluated in double precision.
    const AutopilotCase cases[] = {
        {0.0f, 0.0f, 0.6460009f, 0.5899450f},
        {10.0f, 0.5f, 0.3637505f, 0.3167162f},
        {123.4f, 1.0f, 0.2396165f, 0.5571360f},
        {2.5f, 2.0f, 0.5200911f, 0.1854217f},
    };
    // The first row has time and speed at zero and still expects a point off the centre, so the
    // path does not start at 0.5, 0.5.
    for (const AutopilotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.time << " speed " << c.speed);
        const AutopilotPoint point = autopilotCursorPoint(c.time, c.speed);
        // The references were computed in double and the function returns float, so the tolerance
        // leaves room for rounding: 2e-5 is about 0.04 pixels on a width of 1920.
        EXPECT_NEAR(point.x, c.x, 2e-5f);
        EXPECT_NEAR(point.y, c.y, 2e-5f);
    }
}

TEST(AutopilotCursorPoint, NeverLeavesTheInnerDisplay)
{
    // The extremes start at the opposite ends of the 0 to 1 range so that the first sampled point
    // replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (const float speed : {0.0f, 0.5f, 1.0f, 3.0f}) {
        // About 28,600 steps for each speed. The step of 0.7 is small against the range, so the
        // samples cover many different phases of the waves.
        for (float t = 0.0f; t < 20000.0f; t += 0.7f) {
            const AutopilotPoint point = autopilotCursorPoint(t, speed);
            // Both axes share one pair of extremes, so the two limits below bind x and y alike,
            // while the roaming checks are met as soon as either axis gets that far out.
            lowest = std::min({lowest, point.x, point.y});
            highest = std::max({highest, point.x, point.y});
        }
    }
    EXPECT_GE(lowest, 0.03f);
    EXPECT_LE(highest, 0.97f);
    // It does roam: most of the display is visited.
    EXPECT_LT(lowest, 0.15f);
    EXPECT_GT(highest, 0.85f);
}

struct GlyphCountCase {
    const char* name;
    QString charset;
    std::uint32_t count;
};

// The count is the number of cells the atlas needs, not the length of the text. For "aab c" the
// repeated a is dropped, which leaves a, b, c and the space: 4. White space other than the plain
// space adds nothing, so x, tab, two wide spaces and y give 2. Text with nothing left to draw
// yields the ten fallback glyphs instead of 0.
TEST(AsciiGlyphCount, CountsTheAtlasGlyphsDistinctVisibleCharactersAndTheSpaceOnce)
{
    const GlyphCountCase cases[] = {
        {"repeats and one space", QStringLiteral("aab c"), 4},
        {"only line breaks: the fallback set", QStringLiteral("\n\r\n\n"), 10},
        {"spaces count once", QStringLiteral("   "), 1},
        {"tabs and no-break spaces are white space", QStringLiteral("x\t\u00A0\u3000y"), 2},
        {"a character outside the basic plane is one scalar", QStringLiteral("\U0001F600\U0001F600#"), 2},
        {"empty: the fallback set", QString(), 10},
        {"a letter with a combining accent is one glyph", QStringLiteral("e\u0301e\u0301e"), 2},
        {"balanced preset", asciiCharsetPreset(AsciiCharsetPreset::balanced), 29},
        {"detailed preset", asciiCharsetPreset(AsciiCharsetPreset::detailed), 43},
        {"blocks preset", asciiCharsetPreset(AsciiCharsetPreset::blocks), 9},
    };
    for (const GlyphCountCase& c : cases)
        EXPECT_EQ(asciiGlyphCount(c.charset), c.count) << c.name;
}

TEST(AsciiGlyphCount, PresetsStartWithTheSpaceAndEndWithTheirDensestGlyph)
{
    EXPECT_EQ(asciiCharsetPreset(AsciiCharsetPreset::balanced).front(), QChar(u' '));
    EXPECT_EQ(asciiCharsetPreset(AsciiCharsetPreset::balanced).back(), QChar(u'$'));
    EXPECT_EQ(asciiCharsetPreset(AsciiCharsetPreset::detailed).back(), QChar(0x25A0));
    EXPECT_EQ(asciiCharsetPreset(AsciiCharsetPreset::blocks).back(), QChar(0x2588));
}

// The rows are the glyph count divided by eight, rounded up: 20 glyphs need 3 rows and 43 need 6.
// A count of 0 is raised to 1, so the shape has no zero dimension.
TEST(AsciiAtlasShape, AtMostEightColumnsAndNeverEmpty)
{
    struct Case {
        std::uint32_t glyphs, count, columns, rows;
    };
    const Case cases[] = {{0, 1, 1, 1}, {1, 1, 1, 1},   {4, 4, 4, 1},  {8, 8, 8, 1},
                          {9, 9, 8, 2}, {20, 20, 8, 3}, {43, 43, 8, 6}};
    for (const Case& c : cases) {
        const AsciiAtlasShape shape = asciiAtlasShape(c.glyphs);
        EXPECT_EQ(shape.glyphCount, c.count) << c.glyphs;
        EXPECT_EQ(shape.columns, c.columns) << c.glyphs;
        EXPECT_EQ(shape.rows, c.rows) << c.glyphs;
    }
}

// The switches and rates for one budget, with the number of drops and flakes expected on a display
// 1080 high.
struct ParticleCase {
    const char* name;
    bool rain;
    float rainRate;
    bool snow;
    float snowRate;
    std::uint32_t rainCount;
    std::uint32_t snowCount;
};

// The rows pin both ends of each range. Rain rates 0 and 1 both give 83 drops, and 4 and 12 both
// give 640. Snow rates of -5 and 0 both give 61 flakes. A switch that is off gives 0 whatever its
// rate.
TEST(WeatherParticleBudget, RainAndSnowCountsFollowTheirRates)
{
    // Comparisons with NaN are false, so a plain clamp can let it through. The last row therefore
    // fixes the outcome: no drops and 48 flakes, which is fewer than the 61 of a zero snow rate.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const ParticleCase cases[] = {
        {"light rain", true, 1.0f, false, 0.0f, 83, 0},
        {"rain below one still falls lightly", true, 0.0f, false, 0.0f, 83, 0},
        {"heavy rain", true, 4.0f, false, 0.0f, 640, 0},
        {"beyond heavy rain", true, 12.0f, false, 0.0f, 640, 0},
        {"default rain", true, 1.6f, false, 0.0f, 146, 0},
        {"no snowfall still shows flakes", false, 1.0f, true, 0.0f, 0, 61},
        {"full snow", false, 1.0f, true, 20.0f, 0, 512},
        {"negative snow rate", false, 1.0f, true, -5.0f, 0, 61},
        {"both off", false, 4.0f, false, 20.0f, 0, 0},
        {"a rate that is no number", true, notANumber, true, notANumber, 0, 48},
    };
    for (const ParticleCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeatherParameters weather;
        weather.rainEnabled = c.rain;
        weather.rain.rate = c.rainRate;
        weather.snowEnabled = c.snow;
        weather.snow.rate = c.snowRate;
        const WeatherParticleBudget budget = weatherParticleBudget(weather, 1080.0);
        EXPECT_EQ(budget.rainCount, c.rainCount);
        EXPECT_EQ(budget.snowCount, c.snowCount);
    }
}

TEST(WeatherParticleBudget, CollisionLineAndBandFollowDropsAndFlakes)
{
    WeatherParameters weather;
    // With both switches off the line and the band still follow the drop thickness, so the
    // geometry does not depend on rain being enabled.
    weather.rainEnabled = false;
    weather.snowEnabled = false;
    weather.rain.dropThickness = 1.0f; // drops reach 1.7 points
    WeatherParticleBudget budget = weatherParticleBudget(weather, 1080.0);
    // The line lies above the bottom edge by the reach of a drop: 1.7 of 1080 points puts it at
    // about 0.99843.
    EXPECT_NEAR(budget.bottomCollisionY, 1.0f - 1.7f / 1080.0f, 1e-6f);
    EXPECT_NEAR(budget.bottomBandHeight, 1.7f / 1080.0f * 0.85f + 0.052f, 1e-6f);

    weather.snowEnabled = true;
    weather.snow.particleSize = 1.28f; // flakes reach (1.28 * 3.6 + 1.35) * 1.35 points
    budget = weatherParticleBudget(weather, 1080.0);
    // The band follows the longer reach once snow is on. Flakes reach about 8.04 points against
    // 1.7 for the drops, which gives a height of about 0.0583.
    EXPECT_NEAR(budget.bottomBandHeight, (1.28f * 3.6f + 1.35f) * 1.35f / 1080.0f * 0.85f + 0.052f, 1e-6f);

    // A short display: the line never rises above 0.945, the band never
    // grows past 0.12.
    weather.rain.dropThickness = 40.0f;
    weather.snow.particleSize = 100.0f;
    budget = weatherParticleBudget(weather, 100.0);
    EXPECT_FLOAT_EQ(budget.bottomCollisionY, 0.945f);
    EXPECT_FLOAT_EQ(budget.bottomBandHeight, 0.12f);

    // Drops that reach nowhere on a display of no height: the line stays at
    // 0.9985 and the band at its resting height.
    weather.rain.dropThickness = -10.0f;
    // The particle size is still 100 from the step before, so snow has to be off for the band to
    // return to its resting height.
    weather.snowEnabled = false;
    budget = weatherParticleBudget(weather, 0.0);
    EXPECT_FLOAT_EQ(budget.bottomCollisionY, 0.9985f);
    EXPECT_FLOAT_EQ(budget.bottomBandHeight, 0.052f);
}

TEST(TideLineDensity, FollowsThePeriodsAndRefraction)
{
    struct Case {
        float primary, secondary, refraction, density;
    };
    const Case cases[] = {
        {20.0f, 18.2f, 0.5f, 0.981598f}, // the defaults
        {3.0f, 2.0f, 0.5f, 1.16f},       // short periods: no spread
        {200.0f, 200.0f, 0.0f, 0.45f},   // spread capped at 1
        {200.0f, 200.0f, -10.0f, 0.25f}, // never below 0.25
    };
    // The last two rows share their periods, so the refraction alone takes the density from 0.45
    // down to its floor of 0.25.
    for (const Case& c : cases) {
        TideParameters tide;
        tide.primaryPeriod = c.primary;
        tide.secondaryPeriod = c.secondary;
        tide.refractionStrength = c.refraction;
        EXPECT_NEAR(tideLineDensity(tide), c.density, 1e-5f) << c.primary << ", " << c.secondary;
    }
}

} // namespace
} // namespace halcyonite
