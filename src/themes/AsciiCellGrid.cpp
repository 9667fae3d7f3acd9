#include "themes/AsciiCellGrid.h"

#include <algorithm>
#include <cmath>

namespace halcyonite {

namespace {

// As the shaders' setting(): the fallback when not a number, else kept to
// [low, high].
float setting(float value, float low, float high, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The cells across `points`, the ring on both sides and one for rounding,
// at most `limit`.
std::uint32_t cellsAcross(float points, float cell, std::uint32_t limit)
{
    const double cells = std::ceil(double(points) / double(cell)) + 3.0;
    return static_cast<std::uint32_t>(std::min(cells, double(limit)));
}

} // namespace

float AsciiCellGrid::cellHeight(float density)
{
    const float kept = setting(density, 0.1f, 4.0f, 0.9f);
    return std::clamp(20.0f * std::pow(0.9f / kept, 0.7f), 5.0f, 90.0f);
}

AsciiCellGrid AsciiCellGrid::forDrawable(gpu::Size drawable, float displayWidth, float displayHeight, float density,
                                         std::uint32_t largestTexture)
{
    const float pixelWidth = std::clamp(float(drawable.width), 1.0f, 65536.0f);
    const float pixelHeight = std::clamp(float(drawable.height), 1.0f, 65536.0f);
    float pointsWidth = setting(displayWidth, 0.0f, 65536.0f, 0.0f);
    float pointsHeight = setting(displayHeight, 0.0f, 65536.0f, 0.0f);
    if (pointsWidth < 1.0f || pointsHeight < 1.0f) {
        pointsWidth = pixelWidth;
        pointsHeight = pixelHeight;
    }
    const float backingScale = std::clamp(pixelHeight / pointsHeight, 0.25f, 8.0f);
    const float height = cellHeight(density);
    const float width = height * 0.6f; // a glyph's advance over its height
    AsciiCellGrid grid;
    grid.columns = cellsAcross(pixelWidth / backingScale, width, largestTexture / texelsPerCell);
    grid.rows = cellsAcross(pixelHeight / backingScale, height, largestTexture);
    return grid;
}

} // namespace halcyonite
