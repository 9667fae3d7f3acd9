/*
 * Lets a horizontal strip be dragged with the left button, paged by numbered commands and watched
 * through published metrics. Presses arrive directly or through the child filter, and both ways
 * share one press state, so a drag begun on a card goes on in the strip's own handlers once it
 * takes the mouse grab. Metrics are measured at once but announced in a later event loop turn,
 * which folds several changes into one signal.
 */
#include "ui/controls/HorizontalStripController.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <cmath>

namespace halcyonite::ui {

HorizontalStripController::HorizontalStripController(QQuickItem* parent) : HorizontalScrollItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // Sees presses and moves meant for the cards, to take over a drag.
    setFiltersChildMouseEvents(true);
}

HorizontalStripMetrics HorizontalStripController::measuredMetrics() const
{
    return {laidOutContentWidth(), width(), clamp(position())};
}

void HorizontalStripController::setScrollDelta(double delta)
{
    if (delta == scrollDelta_)
        return;
    scrollDelta_ = delta;
    emit scrollDeltaChanged();
}

// A new ID is what triggers a move; the delta is only read then, so it has to be set first. A
// further ID applies the same delta again.
void HorizontalStripController::setScrollCommandID(int id)
{
    if (id == scrollCommandID_)
        return;
    scrollCommandID_ = id;
    emit scrollCommandIDChanged();
    if (!isComponentComplete() || id == lastScrollCommandID_)
        return;
    lastScrollCommandID_ = id;
    animateTo(position() + scrollDelta_, kPagingMilliseconds);
}

void HorizontalStripController::componentComplete()
{
    // The ID the strip starts with counts as done, so creating it does not scroll.
    lastScrollCommandID_ = scrollCommandID_;
    HorizontalScrollItem::componentComplete();
}

void HorizontalStripController::publishMetrics()
{
    const HorizontalStripMetrics measured = measuredMetrics();
    if (publicationQueued_) {
        // The queued publication carries the latest measurement, never an
        // older one that a later change took back.
        pending_ = measured;
        return;
    }
    if (measured == published_)
        return;
    pending_ = measured;
    publicationQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { applyMetrics(); }, Qt::QueuedConnection);
}

void HorizontalStripController::applyMetrics()
{
    // Cleared before the signal, so a change made by a listener can queue the next publication.
    publicationQueued_ = false;
    if (pending_ == published_)
        return;
    published_ = pending_;
    emit metricsChanged();
}

void HorizontalStripController::beginPress(QPointF scenePosition)
{
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = scenePosition;
    dragStartOffset_ = position();
}

void HorizontalStripController::followPointer(QPointF scenePosition)
{
    // Measured from the press, not from the last event: pressed at offset 100 and moved 30 to the
    // right, the strip stands at 70.
    const QPointF moved = scenePosition - pressPosition_;
    if (!dragging_) {
        const int distance = QGuiApplication::styleHints()->startDragDistance();
        // Either direction starts the drag: with a distance of 10, a move of (4, 12) counts,
        // though only x scrolls.
        if (std::abs(moved.x()) < distance && std::abs(moved.y()) < distance)
            return;
        dragging_ = true;
        stopAnimation();
        // The page around the strip must not take the drag over when it
        // wanders up or down.
        setKeepMouseGrab(true);
    }
    // Dragging to the right moves towards the start of the strip.
    scrollTo(clamp(dragStartOffset_ - moved.x()));
}

// May run twice for one press, on release and on losing the grab; the second run changes nothing.
void HorizontalStripController::endPress()
{
    pressed_ = false;
    dragging_ = false;
    setKeepMouseGrab(false);
}

void HorizontalStripController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    beginPress(event->scenePosition());
    event->accept();
}

void HorizontalStripController::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    followPointer(event->scenePosition());
    event->accept();
}

void HorizontalStripController::mouseReleaseEvent(QMouseEvent* event)
{
    endPress();
    event->accept();
}

void HorizontalStripController::mouseUngrabEvent()
{
    endPress();
}

bool HorizontalStripController::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    Q_UNUSED(item);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            beginPress(mouse->scenePosition());
        // The card still gets the press, so a plain click works.
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressed_ || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const bool wasDragging = dragging_;
        followPointer(mouse->scenePosition());
        if (dragging_ && !wasDragging) {
            // The card under the press loses it: this is a drag, not a click.
            mouse->setExclusiveGrabber(mouse->point(0), this);
        }
        // True keeps the move from the card; until the drag distance is reached it goes through.
        return dragging_;
    }
    case QEvent::MouseButtonRelease: {
        // Read before endPress() clears it: the release after a drag is withheld from the card,
        // that of a click is passed on.
        const bool wasDragging = dragging_;
        endPress();
        return wasDragging;
    }
    default: return false;
    }
}

} // namespace halcyonite::ui
