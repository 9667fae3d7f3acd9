#pragma once

#include <cstdint>

namespace halcyonite::gpu {

// Texel and thread extents. Rows count from the top: (0, 0) is the top-left
// texel of a texture, as the engine's kernels, draws and read-backs assume.
struct Size {
    uint32_t width = 0;
    uint32_t height = 1;
    uint32_t depth = 1;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Origin {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;

    friend bool operator==(const Origin&, const Origin&) = default;
};

struct Region {
    Origin origin;
    Size size;

    static Region make2D(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
    {
        return Region{Origin{x, y, 0}, Size{width, height, 1}};
    }
    friend bool operator==(const Region&, const Region&) = default;
};

} // namespace halcyonite::gpu
