/*
 * Compares how far each axis must stretch: fill takes the larger ratio and crops the source, fit
 * takes the smaller and shrinks the target.
 */
#include "engine/VideoFramePlacement.h"

#include <algorithm>

namespace halcyonite {

VideoFramePlacement VideoFramePlacement::place(const QSizeF& frame, const QSizeF& display, VideoScaleMode mode)
{
    if (frame.width() <= 0 || frame.height() <= 0 || display.width() <= 0 || display.height() <= 0)
        return {};
    const double widthRatio = display.width() / frame.width();
    const double heightRatio = display.height() / frame.height();
    if (mode == VideoScaleMode::fill) {
        // 1920x1080 on 1920x1200: scale 1.11, so 1728 frame pixels of width show, starting at x =
        // 96.
        const double scale = std::max(widthRatio, heightRatio);
        const QSizeF shown(display.width() / scale, display.height() / scale);
        return {QRectF(QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown),
                QRectF(QPointF(0, 0), display)};
    }
    // The same sizes give scale 1 and a target starting at y = 60.
    const double scale = std::min(widthRatio, heightRatio);
    const QSizeF drawn(frame.width() * scale, frame.height() * scale);
    return {QRectF(QPointF(0, 0), frame),
            QRectF(QPointF((display.width() - drawn.width()) / 2, (display.height() - drawn.height()) / 2), drawn)};
}

} // namespace halcyonite
