#include "app/MainWindowPlacement.h"

#include <algorithm>

namespace halcyonite {

MainWindowPlacement placeMainWindow(QSize wanted, const QRect& available)
{
    if (available.isEmpty())
        return {wanted, QRect(QPoint(0, 0), wanted)};
    const QSize size = wanted.boundedTo(available.size());
    // Centred, then held inside: a centre that would put an edge out (it
    // cannot once the size fits, but rounding on odd sizes might by a
    // pixel) gives way to the area's edge.
    QRect geometry(QPoint(0, 0), size);
    geometry.moveCenter(available.center());
    geometry.moveLeft(std::clamp(geometry.left(), available.left(), available.right() - size.width() + 1));
    geometry.moveTop(std::clamp(geometry.top(), available.top(), available.bottom() - size.height() + 1));
    return {size, geometry};
}

} // namespace halcyonite
