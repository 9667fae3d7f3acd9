#pragma once
// How the glyph swarm's per-frame buffers are laid out for one drawable: the
// grid of placed items (one a cell, from `reach` cells before the cell of
// the top-left pixel) and the tiles of 16 x 16 pixels, each with a list of
// the items that may cover it. The kernels work out the swarm's cell size
// from the settings each frame; this only bounds it from below, so the
// buffers hold every cell and every list at any setting:
//
// - a cell is never narrower than 8 pixels on the axis that sets the unit,
//   and on the other axis than 8 pixels times that axis's stretch (the
//   drawable's pixels per display point across, over those down, where the
//   block's display size differs from the drawable in shape), and no less
//   than the shader's least backing scale (1/4) allows;
// - an item is looked for at most 4 cells on each side of a pixel's own.
//
// The same 32 bytes go to the kernels and the draw at bytes 5 (std140).
//
// The placed items are texels, not a storage buffer: every pixel reads each
// item of its tile's list, and Mesa's software rasteriser reads a storage
// buffer at a per-pixel index one lane at a time through a checked loop,
// a texel fetch as one gather (a glyph frame cost about a fifth more).

#include <cstddef>
#include <cstdint>

namespace halcyonite {

struct GlyphSwarmLayout {
    static constexpr std::uint32_t tileSize = 16;      // pixels a side
    static constexpr std::uint32_t maxReach = 4;       // cells on each side of a pixel's own
    // Item i is four rgba32f texels from column 4 * (i % 256) of row i / 256.
    static constexpr std::uint32_t itemsPerTextureRow = 256;
    static constexpr std::uint32_t texelsPerItem = 4;

    std::uint32_t itemColumns = 0;
    std::uint32_t itemRows = 0;
    std::uint32_t tileColumns = 0;
    std::uint32_t tileRows = 0;
    std::uint32_t tileCapacity = 0; // items a tile's list holds at most
    std::uint32_t unused[3]{};

    // `displayPoints` is the block's display size in points; a size below
    // one point on either side stands for the drawable's own pixels, as in
    // the shaders.
    static GlyphSwarmLayout forDrawable(std::uint32_t width, std::uint32_t height, float displayPointsWide,
                                        float displayPointsHigh);

    std::uint32_t itemTextureWidth() const { return itemsPerTextureRow * texelsPerItem; }
    std::uint32_t itemTextureHeight() const
    {
        return static_cast<std::uint32_t>((std::size_t{itemColumns} * itemRows + itemsPerTextureRow - 1)
                                          / itemsPerTextureRow);
    }
    // Per tile: the list's length, then up to tileCapacity item indices.
    std::size_t tileBufferLength() const
    {
        return sizeof(std::uint32_t) * std::size_t{tileColumns} * tileRows * (std::size_t{tileCapacity} + 1);
    }

    friend bool operator==(const GlyphSwarmLayout&, const GlyphSwarmLayout&) = default;
};

static_assert(sizeof(GlyphSwarmLayout) == 32);

} // namespace halcyonite
