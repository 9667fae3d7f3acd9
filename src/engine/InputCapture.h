#pragma once
// Turns successive cursor readings into the cursor a frame draws with: the raw
// position, a filtered velocity, its acceleration and a smoothed position.
//
// The desktop windows ignore the mouse, so the position is read from the X
// server when a frame wants it. (The pointer's X events only say when it
// moved while the picture rests: PointerMotionEvents.) Constructed on the
// main thread, afterwards used only on the render thread; no lock.

#include "engine/CursorState.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

namespace halcyonite {

namespace platform {
class X11Connection;
}

class InputCapture {
public:
    // Reads the pointer in the window-list space (origin top-left of the
    // primary display, y down); no value when the pointer cannot be read.
    using PositionReader = std::function<std::optional<QPointF>()>;

    // Velocities faster than this are treated as a jump, not as motion.
    static constexpr float maxSpeed = 8000.0f; // points per second
    static constexpr float minStep = 1.0f / 240.0f;
    static constexpr float velocitySmoothing = 0.35f;
    static constexpr float positionSmoothing = 0.3f;

    explicit InputCapture(PositionReader readPosition);
    // Reads the pointer through the engine's X connection (none: always the
    // origin).
    static InputCapture forConnection(std::shared_ptr<platform::X11Connection> connection);

    // dt: seconds since the previous sample as the frame loop measures it.
    CursorState sampleCursor(float dt);
    // Whether the pointer is elsewhere than at the last sample (reads it; no
    // sample yet counts as moved).
    bool movedSinceLastSample() const;

private:
    QVector2D readPosition() const;

    PositionReader readPosition_;
    QVector2D previousPosition_;
    QVector2D previousVelocity_;
    QVector2D filteredPosition_;
    QVector2D filteredVelocity_;
    bool hasSample_ = false;
};

} // namespace halcyonite
