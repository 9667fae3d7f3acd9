#pragma once
// The drag scroller under the scene strips and the plant catalogue: a
// sideways strip that the owner pages by command and that tells the owner
// its measurements, so the owner can show and enable its own chevrons.
//
//     HorizontalDragScrollView {
//         id: strip
//         scrollDelta: owner.scrollDelta          // set the delta first,
//         scrollCommandID: owner.scrollCommandID  // then count the command
//         Row { ... }
//     }
//     Chevron { visible: strip.metrics.showsPaging; enabled: strip.metrics.canPageBack }
//
// - `metrics` is published only when one of its three values changed, and
//   always on a later turn of the event loop, never while the owner is
//   evaluating bindings. Its offset is clamped to 0 ... maxOffset.
// - A new `scrollCommandID` animates from where the view is now by
//   `scrollDelta`, clamped, over 0.26 s; two commands in quick succession
//   each start from where the view is at that moment. The value the strip
//   was created with is no command, so a strip that comes back on screen
//   does not replay its owner's last paging.
// - A drag with the primary button moves the strip with the pointer (offset
//   = start - distance moved, clamped), also when it starts on a card; a
//   press that does not move stays the card's click. No momentum after the
//   release; the strip never bounces past its ends.
// - The wheel follows HorizontalScrollItem's rule.

#include "ui/controls/HorizontalScrollItem.h"
#include "ui/controls/HorizontalStripMetrics.h"

#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class HorizontalStripController : public halcyonite::ui::HorizontalScrollItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halcyonite::ui::HorizontalStripMetrics metrics READ metrics NOTIFY metricsChanged)
    Q_PROPERTY(double scrollDelta READ scrollDelta WRITE setScrollDelta NOTIFY scrollDeltaChanged)
    Q_PROPERTY(int scrollCommandID READ scrollCommandID WRITE setScrollCommandID NOTIFY scrollCommandIDChanged)

public:
    static constexpr int kPagingMilliseconds = 260;

    explicit HorizontalStripController(QQuickItem* parent = nullptr);

    HorizontalStripMetrics metrics() const { return published_; }
    // What the strip measures now; `metrics` catches up a turn later.
    HorizontalStripMetrics measuredMetrics() const;

    double scrollDelta() const { return scrollDelta_; }
    void setScrollDelta(double delta);
    int scrollCommandID() const { return scrollCommandID_; }
    void setScrollCommandID(int id);

signals:
    void metricsChanged();
    void scrollDeltaChanged();
    void scrollCommandIDChanged();

protected:
    void componentComplete() override;
    void scrolled() override { publishMetrics(); }
    void laidOut() override { publishMetrics(); }
    void animationFinished() override { publishMetrics(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private:
    void publishMetrics();
    void applyMetrics();

    // The drag: a primary-button press, then moves past the drag distance.
    void beginPress(QPointF scenePosition);
    void followPointer(QPointF scenePosition);
    void endPress();

    HorizontalStripMetrics published_;
    HorizontalStripMetrics pending_;
    bool publicationQueued_ = false;
    double scrollDelta_ = 0;
    int scrollCommandID_ = 0;
    int lastScrollCommandID_ = 0;

    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressPosition_;
    double dragStartOffset_ = 0;
};

} // namespace halcyonite::ui
