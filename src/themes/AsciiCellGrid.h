#pragma once
// The cells the ASCII theme describes each frame (the kernel ascii_cells) for
// a drawable: every cell a pixel of it can look at, that is every cell the
// drawable covers and the ring of cells around them, as columns and rows of
// the cell texture. A cell takes texelsPerCell texels side by side.
//
// The cell size follows the density by the rule the shader uses
// (ascii.glsl, cellSizePoints), and the drawable spans its pixels over the
// backing scale in points, as the fragment function counts them. One column
// and one row more than the arithmetic needs, so a last bit of float
// rounding on either side never leaves a cell out. The texture never passes
// the device's largest size; cells past that show nothing.

#include <cstdint>

#include "platform/gpu/Geometry.h"

namespace halcyonite {

struct AsciiCellGrid {
    static constexpr std::uint32_t texelsPerCell = 4;

    std::uint32_t columns = 0;
    std::uint32_t rows = 0;

    // `drawable` in pixels; the display's size in points as the block carries
    // it (below one point on either side: the drawable's pixels, as the
    // shaders take it); the density as the block carries it.
    static AsciiCellGrid forDrawable(gpu::Size drawable, float displayWidth, float displayHeight, float density,
                                     std::uint32_t largestTexture);
    // A row's height in points for a density (out of range or not a number:
    // kept to the range, or the default).
    static float cellHeight(float density);

    gpu::Size textureSize() const { return {columns * texelsPerCell, rows, 1}; }

    friend bool operator==(const AsciiCellGrid&, const AsciiCellGrid&) = default;
};

} // namespace halcyonite
