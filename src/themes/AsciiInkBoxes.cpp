#include "themes/AsciiInkBoxes.h"

#include "platform/InkedArea.h"

#include <algorithm>

namespace halcyonite {

namespace {

constexpr int kCell = 64;
// A bilinear sample reaches the texels on either side of it: one texel past
// the ink can still read some, and one more keeps the box clear of float
// rounding.
constexpr float kPadding = 2.0f;

AsciiInkBox inkOfCell(const QImage& image, int left, int top)
{
    const QRect ink = platform::inkedArea(image, QRect(left, top, kCell, kCell));
    if (ink.isNull())
        return {1.0f, 1.0f, 0.0f, 0.0f};
    const auto edge = [](float texel) { return std::clamp(texel / float(kCell), 0.0f, 1.0f); };
    return {edge(float(ink.left() - left) - kPadding), edge(float(ink.top() - top) - kPadding),
            edge(float(ink.right() - left + 1) + kPadding), edge(float(ink.bottom() - top + 1) + kPadding)};
}

} // namespace

std::vector<AsciiInkBox> asciiInkBoxes(const QImage& atlas)
{
    if (atlas.isNull() || atlas.width() % kCell != 0 || atlas.height() % kCell != 0)
        return {};
    const QImage image = atlas.convertToFormat(QImage::Format_ARGB32);
    const int columns = image.width() / kCell;
    const int rows = image.height() / kCell;
    std::vector<AsciiInkBox> boxes;
    boxes.reserve(std::size_t(columns) * std::size_t(rows));
    for (int k = 0; k < columns * rows; ++k) {
        const int column = k % columns;
        const int rowFromBottom = k / columns;
        boxes.push_back(inkOfCell(image, column * kCell, (rows - 1 - rowFromBottom) * kCell));
    }
    return boxes;
}

} // namespace halcyonite
