#pragma once
// Steps for driving the sideways scrollers without a window.

#include <QCoreApplication>
#include <QQuickItem>
#include <QWheelEvent>

namespace halcyonite::testing {

// One turn of the event loop: where the scrollers' reports arrive.
inline void turn()
{
    QCoreApplication::processEvents();
}

// A trackpad step of (dx, dy) points sent to `item`; whether it took it.
// Negative dx scrolls towards the end.
inline bool wheelOver(QQuickItem& item, double dx, double dy = 0)
{
    QWheelEvent event({item.width() / 2, item.height() / 2}, {}, QPointF(dx, dy).toPoint(), {}, Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(&item, &event);
    return event.isAccepted();
}

} // namespace halcyonite::testing
