#pragma once
// The small formulas behind the uniform fill, each testable on its own: the
// autopilot's wandering cursor, the ASCII glyph count, the weather particle
// counts and collision band, the tide's line density, and the record the
// themes' line values travel in.

#include <QString>

#include <cstdint>

#include "settings/ThemeOptions.h"

namespace halcyonite {

struct TideParameters;
struct WeatherParameters;

struct AutopilotPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Where the autopilot's cursor is at time `t` (seconds) for autopilot speed
// `speed`, as shares of the display (0 is the left or top edge). A sum of slow
// and fast waves squashed by tanh, so the point roams the whole display yet
// never leaves 0.03 ... 0.97.
AutopilotPoint autopilotCursorPoint(float t, float speed);

// The characters of a built-in charset, darkest first: the ASCII engine's own
// asciiPresetCharset, so the count below is taken of the atlas's own text.
const QString& asciiCharsetPreset(AsciiCharsetPreset preset);

// How many glyphs the atlas holds for `charset`: the length of the ASCII
// engine's own glyph list (asciiAtlasGlyphs), never 0.
std::uint32_t asciiGlyphCount(const QString& charset);

// The field's damping and the drawn lines' density and width.
struct LineValues {
    float damping = 0.0f;
    float lineDensity = 0.0f;
    float lineWidth = 0.0f;
};

struct AsciiAtlasShape {
    std::uint32_t glyphCount = 1;
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
};

// At most eight columns, as many rows as the glyphs need, never empty.
AsciiAtlasShape asciiAtlasShape(std::uint32_t glyphCount);

inline constexpr std::uint32_t kMaxRainDrops = 640;
inline constexpr std::uint32_t kMinSnowFlakes = 48;
inline constexpr std::uint32_t kMaxSnowFlakes = 512;

// How many drops and flakes the weather simulates, and how low they fall.
struct WeatherParticleBudget {
    std::uint32_t rainCount = 0;
    std::uint32_t snowCount = 0;
    float bottomCollisionY = 0.9985f; // share of the display height where drops land
    float bottomBandHeight = 0.052f;  // share of the height the settled band covers
};

WeatherParticleBudget weatherParticleBudget(const WeatherParameters& weather, double displayHeight);

// The tide's contour line density, from its periods and refraction.
float tideLineDensity(const TideParameters& tide);

} // namespace halcyonite
