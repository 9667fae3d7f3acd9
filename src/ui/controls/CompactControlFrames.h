#pragma once
// How a grid of compact controls is laid out: rows of equal-width cells,
// at most `columns` a row, a lone control spanning the whole row, and four
// remaining controls split two and two, so no row of several controls ends
// in a lone one. Every cell of a row has the row's tallest height.

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace halcyonite::ui {

struct CompactControlSizes {
    // The control's size when nothing is proposed.
    std::function<QSizeF(int index)> ideal;
    // The control's height when offered `width`.
    std::function<double(int index, double width)> heightForWidth;
};

// One frame per control, in order. Without a proposed width the grid is as
// wide as min(count, columns) ideal cells. `columns` below 1 counts as 1.
std::vector<QRectF> compactControlFrames(std::optional<double> proposedWidth, int count, int columns, double spacing,
                                         const CompactControlSizes& sizes);

// The size the frames cover: the largest right and bottom edges.
QSizeF compactControlExtent(const std::vector<QRectF>& frames);

// Cells of each row for `count` controls.
std::vector<int> compactControlRows(int count, int columns);

} // namespace halcyonite::ui
