#pragma once
// The theme-card carousel's scroller, driven by an offset its owner binds.
// Unlike the drag scroller it takes no paging commands: the owner writes the
// offset it wants and the view animates there; the view in turn reports
// where it is.
//
//     CardScrollView {
//         id: strip
//         Row { ... }
//     }
//     Arrow { visible: strip.canScrollLeft; onActivated: strip.scrollLeft() }
//
// The carousel's scroll state is this object's alone: the arrows, the fades
// and the keyboard's card read and move it here (CardCarousel holds the
// arithmetic), so no window-wide state mirrors the strip's offset and sizes.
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

#include "ui/controls/CardCarousel.h"
#include "ui/controls/HorizontalScrollItem.h"

#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class CardScrollController : public halcyonite::ui::HorizontalScrollItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(double viewportWidth READ viewportWidth NOTIFY viewportWidthChanged)
    // Whether cards lie beyond an edge: that edge's fade and arrow show.
    Q_PROPERTY(bool canScrollLeft READ canScrollLeft NOTIFY scrollLimitsChanged)
    Q_PROPERTY(bool canScrollRight READ canScrollRight NOTIFY scrollLimitsChanged)
    // How wide the owner draws an edge's fade: a revealed card stands clear
    // of it.
    Q_PROPERTY(double fadeWidth READ fadeWidth CONSTANT)

public:
    static constexpr int kAnimationMilliseconds = 300;

    explicit CardScrollController(QQuickItem* parent = nullptr);

    double offset() const { return offset_; }
    void setOffset(double offset);
    double contentWidth() const { return contentWidth_; }
    double viewportWidth() const { return viewportWidth_; }
    bool canScrollLeft() const;
    bool canScrollRight() const;
    static double fadeWidth() { return CardCarousel::fadeWidth; }

    // The arrows: two cards along, never past either end.
    Q_INVOKABLE void scrollLeft();
    Q_INVOKABLE void scrollRight();
    // Scrolls the least that shows the content's `x` ... `x + width` with
    // `margin` beside it (the strip's spacing, so the neighbour's edge shows
    // too): the keyboard's card and the chosen theme's.
    Q_INVOKABLE void reveal(double x, double width, double margin);
    // The offset reveal() would scroll to, from where the strip is now.
    Q_INVOKABLE double offsetToShow(double x, double width, double margin) const;
    // Puts the strip at `offset` at once, within what its content and
    // viewport allow now: a strip made anew opens where the last one was.
    Q_INVOKABLE void placeAt(double offset);

signals:
    void offsetChanged();
    void contentWidthChanged();
    void viewportWidthChanged();
    // Any of the offset and the two widths changed.
    void scrollLimitsChanged();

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
    CardCarousel carousel() const { return {offset_, contentWidth_, viewportWidth_}; }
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
