#pragma once
// The part the two sideways scrollers share: a clipped viewport that hosts
// one content item and slides it left and right. What each scroller tells
// its owner, and when, is the subclass's business (HorizontalStripController,
// CardScrollController); this class only keeps the picture right:
//
//   - The content says how big it wants to be through its implicit size.
//     It is given at least the viewport's size, so content narrower than the
//     viewport is widened to it and has nothing to scroll.
//   - `position` is the left edge of the visible part within the content.
//     It stays within 0 ... max(0, content width - viewport width): when the
//     content shrinks or the viewport grows, it is pulled back in.
//   - A wheel or trackpad step that is mostly sideways (stripTakesWheel)
//     over content with more than a point to scroll moves it and is
//     accepted; every other step is ignored, so the page around it scrolls.
//     Nested Flickables do not share out a diagonal step like this: a mostly
//     vertical step over a sideways Flickable inside a vertical one moved
//     neither.
//   - An item of the content that takes the keyboard focus (Tab) is
//     scrolled into view, so the focus never sits on a card out of sight.
//   - Animated moves ease in and out and aim at a clamped target; if the
//     content or viewport changes size on the way, the target is clamped
//     again against the new sizes.
//
// In QML the content is the item's one child:
//
//     HorizontalDragScrollView { Row { ... } }

#include <QEasingCurve>
#include <QPointer>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QWheelEvent;

namespace halcyonite::ui {

// Both scrollers' animated moves: ease in, ease out (cubic 0.42, 0, 0.58, 1).
QEasingCurve scrollEasing();

// A wheel event's step in points: the trackpad's pixels where it sends them,
// else 20 points a line for each notch of a wheel.
QPointF wheelStepPoints(const QWheelEvent& event);

class HorizontalScrollItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_CLASSINFO("DefaultProperty", "contentItem")
    Q_PROPERTY(QQuickItem* contentItem READ contentItem WRITE setContentItem NOTIFY contentItemChanged)
    // Where the view is now, also half-way through an animation. Owners hear
    // of it through the subclass's published values, a turn later.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)

public:
    explicit HorizontalScrollItem(QQuickItem* parent = nullptr);

    QQuickItem* contentItem() const { return content_; }
    void setContentItem(QQuickItem* item);
    double position() const { return position_; }

    // The content's width as laid out (never below the viewport's), 0
    // without content.
    double laidOutContentWidth() const;
    // x clamped to what the content and viewport allow now.
    double clamp(double x) const;
    bool isAnimating() const;
    // Where the running (or last) animation ends.
    double animationEnd() const;

signals:
    void contentItemChanged();
    void positionChanged();

protected:
    // Puts the view at x, which the caller has clamped.
    void scrollTo(double x);
    // Moves from where the view is to x (clamped) over `milliseconds`.
    void animateTo(double x, int milliseconds);
    void stopAnimation();

    // Hooks: after every move, after the content was fitted to the
    // viewport, and when an animation has run its course.
    virtual void scrolled() {}
    virtual void laidOut() {}
    virtual void animationFinished() {}

    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitContent();
    void revealFocusedItem();

    QPointer<QQuickItem> content_;
    double position_ = 0;
    // The unclamped target of the running animation, clamped again whenever
    // the sizes change.
    double animationRequest_ = 0;
    QVariantAnimation animation_;
    QMetaObject::Connection focusWatch_;
};

} // namespace halcyonite::ui
