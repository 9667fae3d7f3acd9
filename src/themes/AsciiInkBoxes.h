#pragma once
// Where each glyph of a character atlas has ink: a box in the glyph's own
// square (0 ... 1 across, y down, as the ASCII shader samples it), widened
// by two atlas texels on every side, so a bilinear sample outside the box
// reads exactly no ink. The ASCII cells pass stores each cell's box, and a
// pixel works only through the cells whose ink (or glow) can reach it.

#include <QImage>

#include <vector>

namespace halcyonite {

struct AsciiInkBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;

    // No ink at all (the space): left above right.
    bool empty() const { return left > right; }

    friend bool operator==(const AsciiInkBox&, const AsciiInkBox&) = default;
};

// One box a 64-pixel cell of `atlas`, in glyph order (glyph k in column
// k mod C from the left, in row k div C from the bottom). Empty when the
// picture is not a whole number of cells (a fallback texture): then the
// caller treats every glyph as covering its whole square.
std::vector<AsciiInkBox> asciiInkBoxes(const QImage& atlas);

} // namespace halcyonite
