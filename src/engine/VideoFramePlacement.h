#pragma once
// Where a movie frame lands on a display, for the two sizing modes:
//
//   fill   the frame covers the whole display, keeping its proportions; what
//          sticks out is cut off evenly on both sides (aspect fill).
//   fit    the whole frame shows as large as fits, centred, keeping its
//          proportions; the rest of the display stays empty (aspect fit).

#include "settings/ThemeOptions.h"

#include <QRectF>
#include <QSizeF>

namespace halcyonite {

struct VideoFramePlacement {
    QRectF source; // the part of the frame shown, in frame pixels
    QRectF target; // where it is drawn, in display coordinates

    // Both empty when the frame or the display has no area.
    static VideoFramePlacement place(const QSizeF& frame, const QSizeF& display, VideoScaleMode mode);
};

} // namespace halcyonite
