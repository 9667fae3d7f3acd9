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
    // How far each filter closes on the pointer in one smoothingStep; a
    // longer or shorter time closes as much as that many such steps would.
    static constexpr float smoothingStep = 1.0f / 60.0f;
    static constexpr float velocitySmoothing = 0.35f;
    static constexpr float positionSmoothing = 0.3f;

    explicit InputCapture(PositionReader readPosition);
    // Reads the pointer through the engine's X connection (none: always the
    // origin).
    static InputCapture forConnection(std::shared_ptr<platform::X11Connection> connection);

    // dt: the step the frame simulates, for the raw velocity; `elapsed`: the
    // time since the previous sample, over which the filters close on the
    // pointer (the same as dt where the frame loop's steps follow the clock;
    // far longer at a few frames a second, whose steps are capped).
    CursorState sampleCursor(float dt) { return sampleCursor(dt, dt); }
    CursorState sampleCursor(float dt, float elapsed);
    // Whether the pointer is elsewhere than at the last sample (reads it; no
    // sample yet counts as moved).
    bool movedSinceLastSample() const;

private:
    static float smoothingOver(float perSmoothingStep, float time);
    QVector2D readPosition() const;

    PositionReader readPosition_;
    QVector2D previousPosition_;
    QVector2D previousVelocity_;
    QVector2D filteredPosition_;
    QVector2D filteredVelocity_;
    bool hasSample_ = false;
};

} // namespace halcyonite
