#pragma once
// What a sideways scroller tells its owner: how wide its content is, how
// wide the visible part is, and where the visible part starts. Owners show,
// hide and enable their own paging chevrons from it; the rules for that are
// here so every strip with chevrons (scene strips, the plant catalogue)
// agrees. QML reads it as `horizontalStripMetrics`:
//
//     leftChevron.visible: strip.metrics.showsPaging
//     leftChevron.enabled: strip.metrics.canPageBack
//
// A strip whose content overflows by a point or less counts as fitting: the
// chevrons stay hidden and the wheel goes to the page, though a drag can
// still move it by that point.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// x clamped to 0 ... max(0, contentWidth - viewportWidth).
double clampedScrollOffset(double x, double contentWidth, double viewportWidth);

// Whether a wheel or trackpad step of (dx, dy) scrolls a strip that
// overflows by `overflow` points: only a mostly sideways one (|dy| strictly
// below |dx|) over a strip with more than a point to scroll. Every other
// step belongs to the enclosing page.
bool stripTakesWheel(double overflow, double dx, double dy);

struct HorizontalStripMetrics {
    Q_GADGET
    QML_VALUE_TYPE(horizontalStripMetrics)
    Q_PROPERTY(double contentWidth MEMBER contentWidth)
    Q_PROPERTY(double viewportWidth MEMBER viewportWidth)
    Q_PROPERTY(double offset MEMBER offset)
    Q_PROPERTY(double overflow READ overflow)
    Q_PROPERTY(double maxOffset READ maxOffset)
    Q_PROPERTY(bool showsPaging READ showsPaging)
    Q_PROPERTY(bool canPageBack READ canPageBack)
    Q_PROPERTY(bool canPageForward READ canPageForward)

public:
    double contentWidth = 0;
    double viewportWidth = 0;
    // Always within 0 ... maxOffset() when published.
    double offset = 0;

    double overflow() const { return contentWidth - viewportWidth; }
    double maxOffset() const;
    bool showsPaging() const { return overflow() > 1; }
    bool canPageBack() const { return offset > 1; }
    bool canPageForward() const { return offset < maxOffset() - 1; }

    friend bool operator==(const HorizontalStripMetrics&, const HorizontalStripMetrics&) = default;
};

} // namespace halcyonite::ui
