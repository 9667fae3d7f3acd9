#pragma once
// The cursor as one frame sees it.
//
// Every position is in the global space of the window list and the pointer:
// points, origin at the top-left corner of the primary display, y growing
// downwards. The renderer subtracts a display's top-left origin in that same
// space, so nothing here is flipped. A frame that carries no cursor (autopilot,
// the themes that ignore the pointer, the preview) carries the all-zero value.

#include <QVector2D>

namespace halcyonite {

struct CursorState {
    QVector2D globalPosition;   // raw position, points
    QVector2D velocity;         // filtered, points per second
    QVector2D acceleration;     // points per second squared
    QVector2D filteredPosition; // smoothed position, points

    static CursorState zero() { return {}; }
};

} // namespace halcyonite
