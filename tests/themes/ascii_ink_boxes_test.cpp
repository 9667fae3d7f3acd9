// Where each glyph of a character atlas has ink: the box of its inked
// texels in its own square, two texels wider on every side, glyph k in
// column k mod C and row k div C from the bottom; nothing for a picture that
// is not whole 64-pixel cells.

#include <gtest/gtest.h>

#include <QImage>

#include "themes/AsciiInkBoxes.h"

namespace halcyonite {
namespace {

TEST(AsciiInkBoxes, EachCellsInkWidenedByTwoTexelsInGlyphOrder)
{
    // Two columns, two rows: glyphs 0 and 1 in the bottom row.
    QImage atlas(128, 128, QImage::Format_RGBA8888_Premultiplied);
    atlas.fill(Qt::transparent);
    atlas.setPixelColor(10, 64 + 20, QColor(255, 255, 255, 1)); // glyph 0: one faint texel
    atlas.setPixelColor(0, 0, Qt::white);                       // glyph 2: both corners
    atlas.setPixelColor(63, 63, Qt::white);
    atlas.setPixelColor(64 + 30, 40, Qt::white); // glyph 3: a short line
    atlas.setPixelColor(64 + 34, 40, Qt::white);

    const std::vector<AsciiInkBox> boxes = asciiInkBoxes(atlas);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], (AsciiInkBox{8 / 64.0f, 18 / 64.0f, 13 / 64.0f, 23 / 64.0f}));
    EXPECT_TRUE(boxes[1].empty()) << "a cell without ink (the space)";
    EXPECT_EQ(boxes[2], (AsciiInkBox{0.0f, 0.0f, 1.0f, 1.0f})) << "held to the square";
    EXPECT_EQ(boxes[3], (AsciiInkBox{28 / 64.0f, 38 / 64.0f, 37 / 64.0f, 43 / 64.0f}));
    EXPECT_FALSE(boxes[0].empty());
}

TEST(AsciiInkBoxes, APictureOfNoWholeCellsHasNone)
{
    QImage white(1, 1, QImage::Format_RGBA8888_Premultiplied);
    white.fill(Qt::white);
    EXPECT_TRUE(asciiInkBoxes(white).empty());
    EXPECT_TRUE(asciiInkBoxes(QImage()).empty());
    EXPECT_TRUE(asciiInkBoxes(QImage(64, 100, QImage::Format_RGBA8888_Premultiplied)).empty());
}

} // namespace
} // namespace halcyonite
