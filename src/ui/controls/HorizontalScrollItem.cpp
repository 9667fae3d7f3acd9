/*
 * Slides one content item inside a clipped viewport by setting its x to the negative of the
 * position. Wheel steps, focus changes, animation ticks and size changes all end in scrollTo(),
 * which moves the content, announces a changed position and calls the subclass hook. Wheel and
 * focus moves stop a running animation first, or its next tick would undo them.
 */
#include "ui/controls/HorizontalScrollItem.h"

#include "ui/controls/HorizontalStripMetrics.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>

namespace halcyonite::ui {

namespace {

// One line of a wheel notch, in points.
constexpr double kWheelLinePoints = 20;

} // namespace

QEasingCurve scrollEasing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1});
    return curve;
}

QPointF wheelStepPoints(const QWheelEvent& event)
{
    if (!event.pixelDelta().isNull())
        return QPointF(event.pixelDelta());
    // angleDelta counts eighths of a degree; a notch is 15 degrees.
    const double lines = QGuiApplication::styleHints()->wheelScrollLines();
    // One notch is 120 units, so with 3 lines a notch this gives 120 / 120 * 3 * 20 = 60 points.
    return QPointF(event.angleDelta()) / 120.0 * lines * kWheelLinePoints;
}

HorizontalScrollItem::HorizontalScrollItem(QQuickItem* parent) : QQuickItem(parent)
{
    setClip(true);
    animation_.setEasingCurve(scrollEasing());
    connect(&animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { scrollTo(value.toDouble()); });
    // Qt emits finished only when an animation reaches its end, so stopAnimation() does not lead
    // to the hook.
    connect(&animation_, &QVariantAnimation::finished, this, [this] { animationFinished(); });
}

void HorizontalScrollItem::setContentItem(QQuickItem* item)
{
    if (item == content_)
        return;
    // Otherwise size changes of the old content would still refit this viewport.
    if (content_)
        disconnect(content_, nullptr, this, nullptr);
    content_ = item;
    if (content_) {
        content_->setParentItem(this);
        connect(content_, &QQuickItem::implicitWidthChanged, this, &HorizontalScrollItem::fitContent);
        connect(content_, &QQuickItem::implicitHeightChanged, this, &HorizontalScrollItem::fitContent);
    }
    emit contentItemChanged();
    fitContent();
}

double HorizontalScrollItem::laidOutContentWidth() const
{
    return content_ ? content_->width() : 0;
}

double HorizontalScrollItem::clamp(double x) const
{
    return clampedScrollOffset(x, laidOutContentWidth(), width());
}

bool HorizontalScrollItem::isAnimating() const
{
    return animation_.state() == QAbstractAnimation::Running;
}

double HorizontalScrollItem::animationEnd() const
{
    return animation_.endValue().toDouble();
}

void HorizontalScrollItem::scrollTo(double x)
{
    if (content_)
        content_->setX(-x);
    if (x != position_) {
        position_ = x;
        emit positionChanged();
    }
    scrolled();
}

void HorizontalScrollItem::animateTo(double x, int milliseconds)
{
    animation_.stop();
    // Kept unclamped so fitContent() can aim again: a request of 500 cut to 300 by narrow content
    // reaches further once the content grows.
    animationRequest_ = x;
    animation_.setDuration(milliseconds);
    animation_.setStartValue(position_);
    animation_.setEndValue(clamp(x));
    animation_.start();
}

void HorizontalScrollItem::stopAnimation()
{
    animation_.stop();
}

void HorizontalScrollItem::componentComplete()
{
    QQuickItem::componentComplete();
    fitContent();
}

void HorizontalScrollItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        fitContent();
}

// The content is sized first because clamp() reads its laid-out width. With content 500 wide and a
// viewport growing from 300 to 400, a position of 200 comes back to 100.
void HorizontalScrollItem::fitContent()
{
    if (content_) {
        setImplicitHeight(content_->implicitHeight());
        content_->setSize(
            {std::max(content_->implicitWidth(), width()), std::max(content_->implicitHeight(), height())});
        content_->setY(0);
    }
    if (isAnimating())
        animation_.setEndValue(clamp(animationRequest_));
    // The visible part never lies beyond the content.
    scrollTo(clamp(position_));
    laidOut();
}

void HorizontalScrollItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The item may enter another window or none, and the watch must follow the current one.
    disconnect(focusWatch_);
    if (value.window)
        focusWatch_ = connect(value.window, &QQuickWindow::activeFocusItemChanged, this,
                              &HorizontalScrollItem::revealFocusedItem);
}

void HorizontalScrollItem::revealFocusedItem()
{
    QQuickItem* item = window() ? window()->activeFocusItem() : nullptr;
    if (!item || !content_ || !content_->isAncestorOf(item))
        return;
    const QRectF shown = item->mapRectToItem(this, item->boundingRect());
    // `shown` is in viewport coordinates, so an overhang adds straight to the position: in a
    // viewport of 300, an item from 250 to 350 moves it on by 50, and one starting at -30 moves it
    // back by 30.
    double target = position_;
    if (shown.right() > width())
        target += shown.right() - width();
    // An item wider than the viewport shows its start.
    if (shown.left() - (target - position_) < 0)
        target = position_ + shown.left();
    if (target == position_)
        return;
    stopAnimation();
    scrollTo(clamp(target));
}

void HorizontalScrollItem::wheelEvent(QWheelEvent* event)
{
    const QPointF step = wheelStepPoints(*event);
    // The position is not passed, so a sideways step at either end is still taken and does not
    // reach the page around.
    if (!stripTakesWheel(laidOutContentWidth() - width(), step.x(), step.y())) {
        event->ignore();
        return;
    }
    stopAnimation();
    scrollTo(clamp(position_ - step.x()));
    event->accept();
}

} // namespace halcyonite::ui
