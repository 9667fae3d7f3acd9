// How many cells the ASCII theme describes a frame for a drawable: the
// drawable's cells in points, the ring around them and one for rounding,
// with the density and the display's size read as the shaders read them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "themes/AsciiCellGrid.h"

namespace halcyonite {
namespace {

TEST(AsciiCellGrid, ARowIsTwentyPointsAtTheDefaultDensityAndStaysWithinItsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(AsciiCellGrid::cellHeight(0.9f), 20.0f);
    EXPECT_FLOAT_EQ(AsciiCellGrid::cellHeight(nan), 20.0f);
    EXPECT_FLOAT_EQ(AsciiCellGrid::cellHeight(0.01f), 90.0f) << "as 0.1, whose 93 points are held at 90";
    EXPECT_FLOAT_EQ(AsciiCellGrid::cellHeight(100.0f), AsciiCellGrid::cellHeight(4.0f));
    EXPECT_LT(AsciiCellGrid::cellHeight(4.0f), AsciiCellGrid::cellHeight(2.0f));
}

TEST(AsciiCellGrid, CoversTheDrawablesCellsWithARingAndOneToSpare)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        gpu::Size drawable;
        float displayWidth, displayHeight, density;
        std::uint32_t largestTexture;
        std::uint32_t columns, rows;
    };
    // At the default density a cell is 12 x 20 points.
    const Case cases[] = {
        {"1280 x 720 at scale 1: 106.7 x 36 cells", {1280, 720, 1}, 1280, 720, 0.9f, 16384, 107 + 3, 36 + 3},
        {"the same display at scale 2", {2560, 1440, 1}, 1280, 720, 0.9f, 16384, 110, 39},
        {"no display size: the drawable's pixels", {1280, 720, 1}, 0, 0, 0.9f, 16384, 110, 39},
        {"a display size that is not a number", {1280, 720, 1}, nan, inf, 0.9f, 16384, 110, 39},
        {"whole cells still get the ring and one more", {120, 40, 1}, 120, 40, 0.9f, 16384, 10 + 3, 2 + 3},
        {"the largest cells (90 points, 54 wide)", {1280, 720, 1}, 1280, 720, 0.01f, 16384, 24 + 3, 8 + 3},
        {"a density that is not a number: the default", {1280, 720, 1}, 1280, 720, nan, 16384, 110, 39},
        {"a one-pixel drawable", {1, 1, 1}, 0, 0, 0.9f, 16384, 4, 4},
        {"held to the largest texture, four texels a cell", {1280, 720, 1}, 1280, 720, 0.9f, 64, 16, 39},
        {"rows held too", {1280, 720, 1}, 1280, 720, 0.9f, 30, 7, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AsciiCellGrid grid =
            AsciiCellGrid::forDrawable(c.drawable, c.displayWidth, c.displayHeight, c.density, c.largestTexture);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.textureSize(), (gpu::Size{grid.columns * 4, grid.rows, 1}));
    }
}

} // namespace
} // namespace halcyonite
