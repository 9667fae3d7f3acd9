#include "platform/DesktopCoordinates.h"

namespace halcyonite::platform {

QPointF DesktopCoordinates::rootToWindowList(QPointF rootPoint) const
{
    return rootPoint - primaryInRoot.topLeft();
}

QRectF DesktopCoordinates::rootToWindowList(const QRectF& rootRect) const
{
    return rootRect.translated(-primaryInRoot.topLeft());
}

QRectF DesktopCoordinates::rootToScreen(const QRectF& rootRect) const
{
    return windowListToScreen(rootToWindowList(rootRect), primaryInRoot.height());
}

QRectF DesktopCoordinates::windowListToScreen(const QRectF& rect, double primaryHeight)
{
    // The rectangle's bottom edge (largest y going down) becomes its origin.
    return {rect.x(), primaryHeight - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QRectF DesktopCoordinates::screenToWindowList(const QRectF& rect, double primaryHeight)
{
    // The flip is its own inverse.
    return windowListToScreen(rect, primaryHeight);
}

} // namespace halcyonite::platform
