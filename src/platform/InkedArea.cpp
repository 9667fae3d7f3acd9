/*
 * Visits every pixel of the area and widens a box around those that are not fully clear.
 */
#include "platform/InkedArea.h"

#include <algorithm>

namespace halcyonite::platform {

QRect inkedArea(const QImage& image, const QRect& area)
{
    // The box starts inside out, so the first inked pixel sets all four edges, and right stays
    // below left when there is none.
    int left = area.right() + 1, top = area.bottom() + 1, right = area.left() - 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace halcyonite::platform
