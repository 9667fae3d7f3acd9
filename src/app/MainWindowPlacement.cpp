#include "app/MainWindowPlacement.h"

#include <algorithm>

namespace halcyonite {

MainWindowPlacement placeMainWindow(QSize wanted, const QRect& available, const QMargins& frame)
{
    if (available.isEmpty())
        return {wanted, QRect(QPoint(0, 0), wanted)};
    // The content gets what the area holds once the frame is around it.
    const QRect inside = available.marginsRemoved(frame);
    const QSize size = wanted.boundedTo(inside.size()).expandedTo(QSize(1, 1));
    // The framed window centred, then held inside: a centre that would put
    // an edge out (it cannot once the size fits, but rounding on odd sizes
    // might by a pixel) gives way to the area's edge; the top edge, where
    // the title bar is, wins over the bottom.
    QRect framed(QPoint(0, 0), size.grownBy(frame));
    framed.moveCenter(available.center());
    framed.moveLeft(std::max(std::min(framed.left(), available.right() - framed.width() + 1), available.left()));
    framed.moveTop(std::max(std::min(framed.top(), available.bottom() - framed.height() + 1), available.top()));
    return {size, framed.marginsRemoved(frame)};
}

} // namespace halcyonite
