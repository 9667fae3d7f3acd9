#include "engine/UniformFillRules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "settings/TideParameters.h"
#include "settings/WeatherParameters.h"
#include "themes/AsciiCharset.h"

namespace halcyonite {

namespace {

float squash(float wave)
{
    // tanh in double: the point must come out the same on every machine that
    // draws the same autopilot path.
    return 0.5f + 0.47f * static_cast<float>(std::tanh(static_cast<double>(1.5f * wave)));
}

// Truncates `value` towards zero into lowest ... highest; a value that is not
// a number lands on `lowest` rather than in undefined behaviour.
std::uint32_t truncatedCount(float value, std::uint32_t lowest, std::uint32_t highest)
{
    if (!std::isfinite(value) || value <= static_cast<float>(lowest))
        return lowest;
    if (value >= static_cast<float>(highest))
        return highest;
    return static_cast<std::uint32_t>(value);
}

std::uint32_t rainCount(const WeatherParameters& weather)
{
    if (!weather.rainEnabled)
        return 0;
    const float t = std::clamp((weather.rain.rate - 1.0f) / 3.0f, 0.0f, 1.0f);
    return truncatedCount((std::pow(t, 1.35f) * 0.87f + 0.13f) * 640.0f, 0, kMaxRainDrops);
}

std::uint32_t snowCount(const WeatherParameters& weather)
{
    if (!weather.snowEnabled)
        return 0;
    // 4.3923173 is log2(21): a rate of 20 flakes uses the whole budget.
    const float t = std::clamp(std::log2(std::max(weather.snow.rate, 0.0f) + 1.0f) / 4.3923173f, 0.0f, 1.0f);
    return truncatedCount((std::pow(t, 0.82f) * 0.88f + 0.12f) * 512.0f, kMinSnowFlakes, kMaxSnowFlakes);
}

} // namespace

AutopilotPoint autopilotCursorPoint(float t, float speed)
{
    const float u = (0.85f * speed + 0.25f) * t;
    const float x = 0.06f * std::sin(1.37f * u + 0.5f) + 0.04f * std::sin(2.71f * u + 1.8f)
        + 0.025f * std::sin(5.43f * u + 3.1f) + 0.12f * std::sin(0.031f * u + 1.7f)
        + 0.08f * std::sin(0.0071f * u + 3.2f) + 0.05f * std::cos(0.0023f * u + 0.9f)
        + (0.1f * std::sin(0.041f * u + 0.4f) + 0.32f) * std::sin(0.6363636f * u + 0.8f * std::sin(0.13f * u));
    const float y = 0.06f * std::cos(1.53f * u + 2.2f) + 0.04f * std::cos(3.07f * u + 0.7f)
        + 0.025f * std::cos(6.11f * u + 4.5f) + 0.11f * std::cos(0.027f * u + 2.3f)
        + 0.07f * std::cos(0.0059f * u + 1.1f) + 0.06f * std::sin(0.0019f * u + 4.1f)
        + (0.11f * std::sin(0.037f * u + 2.6f) + 0.3f) * std::sin(0.7647059f * u + 0.7f * std::cos(0.11f * u));
    return {squash(x), squash(y)};
}

const QString& asciiCharsetPreset(AsciiCharsetPreset preset)
{
    // The ASCII engine's own sets: the block counts the glyphs of the very
    // text the atlas is drawn from.
    return asciiPresetCharset(preset);
}

std::uint32_t asciiGlyphCount(const QString& charset)
{
    // The atlas's own glyph list, so the block never describes a grid the
    // atlas was not drawn in.
    return asciiAtlasGlyphCount(charset);
}

AsciiAtlasShape asciiAtlasShape(std::uint32_t glyphCount)
{
    AsciiAtlasShape shape;
    shape.glyphCount = std::max<std::uint32_t>(glyphCount, 1);
    shape.columns = std::min<std::uint32_t>(shape.glyphCount, 8);
    shape.rows = std::max<std::uint32_t>((shape.glyphCount + shape.columns - 1) / shape.columns, 1);
    return shape;
}

WeatherParticleBudget weatherParticleBudget(const WeatherParameters& weather, double displayHeight)
{
    WeatherParticleBudget budget;
    budget.rainCount = rainCount(weather);
    budget.snowCount = snowCount(weather);

    const float height = std::max(static_cast<float>(displayHeight), 1.0f);
    const float dropReach = weather.rain.dropThickness * 1.2f + 0.5f;
    const float flakeReach = (std::min(weather.snow.particleSize, 6.4f) * 3.6f + 1.35f) * 1.35f;
    const float reach = weather.snowEnabled ? std::max(dropReach, flakeReach) : std::max(dropReach, 0.0f);
    budget.bottomCollisionY = std::min(std::max(1.0f - dropReach / height, 0.945f), 0.9985f);
    budget.bottomBandHeight = std::max(std::min(reach / height * 0.85f + 0.052f, 0.12f), 0.045f);
    return budget;
}

float tideLineDensity(const TideParameters& tide)
{
    const float primary = tide.primaryPeriod < 4.0f ? 2.6f : tide.primaryPeriod * 0.65f;
    const float spread = (primary + std::max(tide.secondaryPeriod, 4.0f) * 0.35f - 4.0f) / 56.0f;
    const float density = spread >= 0.0f ? 1.1f - std::min(spread, 1.0f) * 0.65f : 1.1f;
    return std::max(density + tide.refractionStrength * 0.12f, 0.25f);
}

} // namespace halcyonite
