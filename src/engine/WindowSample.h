#pragma once
// One on-screen window of another application, as a frame could hand it to
// the renderer. The frame loop passes no windows to the GPU today; the type
// exists so the frame record keeps its shape.

#include <QRectF>
#include <QVector2D>

#include <cstdint>

namespace halcyonite {

struct WindowSample {
    std::uint32_t windowID = 0; // X window id
    std::int32_t pid = 0;       // owning process
    QRectF frameGlobal;         // window bounds, points, in the displays' global
                                // space (origin bottom-left of the primary, y up)
    QVector2D velocity;         // points per second
    bool isActiveApp = false;   // belongs to the frontmost application
};

} // namespace halcyonite
