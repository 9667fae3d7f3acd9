/*
 * Lays out a run of cells in rows, as frames measured from a top-left origin. compactControlRows()
 * splits the count into rows; compactControlFrames() gives each row one cell width and the height
 * of its tallest cell. compactControlExtent() then finds the size that encloses those frames.
 */
#include "ui/controls/CompactControlFrames.h"

#include <algorithm>

namespace halcyonite::ui {

namespace {

int cellsInRow(int remaining, int columns)
{
    if (remaining == 1)
        return 1;
    // Four left go two and two, so three columns do not strand a single cell: seven cells give
    // rows of 3, 2 and 2.
    if (remaining == 4)
        return 2;
    return std::min(remaining, columns);
}

} // namespace

std::vector<int> compactControlRows(int count, int columns)
{
    columns = std::max(1, columns);
    std::vector<int> rows;
    for (int remaining = std::max(0, count); remaining > 0;) {
        const int n = cellsInRow(remaining, columns);
        rows.push_back(n);
        remaining -= n;
    }
    return rows;
}

std::vector<QRectF> compactControlFrames(std::optional<double> proposedWidth, int count, int columns, double spacing,
                                         const CompactControlSizes& sizes)
{
    std::vector<QRectF> frames;
    if (count <= 0)
        return frames;
    columns = std::max(1, columns);
    double idealCell = 0;
    for (int i = 0; i < count; ++i)
        idealCell = std::max(idealCell, sizes.ideal(i).width());
    double available = 0;
    if (proposedWidth) {
        available = *proposedWidth;
    } else {
        // With no proposed width, a full row of the widest ideal cell sets it: five cells in three
        // columns are measured as three cells and two gaps.
        const int k = std::min(count, columns);
        available = idealCell * k + std::max(0, k - 1) * spacing;
    }
    frames.reserve(std::size_t(count));
    int index = 0;
    double y = 0;
    for (const int n : compactControlRows(count, columns)) {
        // A lone cell fills the row; others share what the gaps leave: width 320, spacing 10 and
        // three cells give (320 - 20) / 3 = 100.
        const double cellWidth = n == 1 ? available : std::max(1.0, (available - (n - 1) * spacing) / n);
        double rowHeight = 0;
        for (int i = 0; i < n; ++i)
            rowHeight = std::max(rowHeight, sizes.heightForWidth(index + i, cellWidth));
        for (int i = 0; i < n; ++i)
            frames.emplace_back(i * (cellWidth + spacing), y, cellWidth, rowHeight);
        index += n;
        y += rowHeight;
        if (index < count)
            y += spacing;
    }
    return frames;
}

QSizeF compactControlExtent(const std::vector<QRectF>& frames)
{
    QSizeF extent(0, 0);
    for (const QRectF& frame : frames)
        extent = extent.expandedTo(QSizeF(frame.right(), frame.bottom()));
    return extent;
}

} // namespace halcyonite::ui
