#pragma once
// The theme-card carousel's scroller, driven by an offset its owner binds.
// Unlike the drag scroller it takes no paging commands: the owner writes the
// offset it wants and the view animates there; the view in turn reports
// where it is.
//
//     CardScrollView {
//         offset: state.cardScrollOffset
//         onOffsetChanged: state.cardScrollOffset = offset
//         onContentWidthChanged: state.cardContentWidth = contentWidth
//         onViewportWidthChanged: state.cardViewportWidth = viewportWidth
//         Row { ... }
//     }
//
// Reports reach the owner on a later turn of the event loop, never while
// it is evaluating bindings. Each report writes `offset` (and emits
// offsetChanged, also when the value is unchanged); the two widths are
// written only when they moved by more than half a point.
//
// An owner write more than half a point from the last offset asked for or
// reported animates there over 0.3 s, clamped to the scrollable range (the
// carousel's arrows must never scroll it into blank space). A write within a
// point of both where the view is and the last offset it applied does
// nothing, and since a report counts as asked for, the owner echoing a
// report back starts no animation: a user's scroll is reported, never
// animated.

#include "ui/controls/HorizontalScrollItem.h"

#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class CardScrollController : public HorizontalScrollItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(double viewportWidth READ viewportWidth NOTIFY viewportWidthChanged)

public:
    static constexpr int kAnimationMilliseconds = 300;

    explicit CardScrollController(QQuickItem* parent = nullptr);

    double offset() const { return offset_; }
    void setOffset(double offset);
    double contentWidth() const { return contentWidth_; }
    double viewportWidth() const { return viewportWidth_; }

signals:
    void offsetChanged();
    void contentWidthChanged();
    void viewportWidthChanged();

protected:
    void scrolled() override { publish(); }
    void laidOut() override { publish(); }
    void animationFinished() override { publish(); }

private:
    struct Measurements {
        double contentWidth = 0;
        double viewportWidth = 0;
        double offset = 0;
    };

    // Measures now and reports on a later turn.
    void publish();
    void applyMeasurements();

    double offset_ = 0;
    double contentWidth_ = 0;
    double viewportWidth_ = 0;
    double lastRequestedOffset_ = 0;
    double lastAppliedOffset_ = 0;
    Measurements pending_;
    bool reportQueued_ = false;
};

} // namespace halcyonite::ui
