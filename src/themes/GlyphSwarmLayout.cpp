#include "themes/GlyphSwarmLayout.h"

#include <algorithm>
#include <cmath>

namespace halcyonite {

namespace {

// As the shaders' setting(): not a number gives the fallback, else clamped.
float clampedOr(float value, float low, float high, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The most cells a run of `pixels` pixels (between the first and the last
// pixel centre) touches when a cell is at least `cellPixels` wide, with one
// more for rounding.
std::uint32_t cellsAcross(float pixels, float cellPixels)
{
    return static_cast<std::uint32_t>(std::ceil(pixels / cellPixels)) + 2;
}

} // namespace

GlyphSwarmLayout GlyphSwarmLayout::forDrawable(std::uint32_t width, std::uint32_t height, float displayPointsWide,
                                               float displayPointsHigh)
{
    // The shaders' measures: pixelSize(), displayPoints(), backingScale().
    const float pixelsWide = std::clamp(static_cast<float>(width), 1.0f, 65536.0f);
    const float pixelsHigh = std::clamp(static_cast<float>(height), 1.0f, 65536.0f);
    float pointsWide = clampedOr(displayPointsWide, 0.0f, 65536.0f, 0.0f);
    float pointsHigh = clampedOr(displayPointsHigh, 0.0f, 65536.0f, 0.0f);
    if (pointsWide < 1.0f || pointsHigh < 1.0f) {
        pointsWide = pixelsWide;
        pointsHigh = pixelsHigh;
    }
    const float backing = std::clamp(pixelsHigh / pointsHigh, 0.25f, 8.0f);
    // A cell is at least 8 / pixelsPerUnit units, and a unit spans
    // pixels / points * shorter side pixels on each axis.
    // Never below one pixel, whatever the sizes say.
    const float cellWide = std::max(8.0f * (pixelsWide / pointsWide) / backing, 1.0f);
    const float cellHigh = std::max(8.0f * (pixelsHigh / pointsHigh) / backing, 1.0f);

    GlyphSwarmLayout layout;
    layout.itemColumns = cellsAcross(pixelsWide, cellWide) + 2 * maxReach;
    layout.itemRows = cellsAcross(pixelsHigh, cellHigh) + 2 * maxReach;
    layout.tileColumns = (static_cast<std::uint32_t>(pixelsWide) + tileSize - 1) / tileSize;
    layout.tileRows = (static_cast<std::uint32_t>(pixelsHigh) + tileSize - 1) / tileSize;
    const float tileSpan = static_cast<float>(tileSize - 1);
    layout.tileCapacity =
        (cellsAcross(tileSpan, cellWide) + 2 * maxReach) * (cellsAcross(tileSpan, cellHigh) + 2 * maxReach);
    return layout;
}

} // namespace halcyonite
