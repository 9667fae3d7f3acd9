#include "engine/InputCapture.h"

#include "platform/CursorSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace halcyonite {

namespace {

QVector2D clampComponents(QVector2D v, float limit)
{
    return {std::clamp(v.x(), -limit, limit), std::clamp(v.y(), -limit, limit)};
}

} // namespace

InputCapture::InputCapture(PositionReader readPosition) : readPosition_(std::move(readPosition)) {}

InputCapture InputCapture::forConnection(std::shared_ptr<platform::X11Connection> connection)
{
    return InputCapture([source = platform::CursorSource(std::move(connection))] { return source.position(); });
}

QVector2D InputCapture::readPosition() const
{
    // An unreadable pointer reads as the origin, as if the server had
    // answered (0, 0); the filters then carry on from there.
    const auto read = readPosition_ ? readPosition_() : std::nullopt;
    return read ? QVector2D(float(read->x()), float(read->y())) : QVector2D();
}

bool InputCapture::movedSinceLastSample() const
{
    return !hasSample_ || readPosition() != previousPosition_;
}

float InputCapture::smoothingOver(float perSmoothingStep, float time)
{
    // What is left of a gap after `time` is what is left after each 1/60 s
    // in turn: the filters close on the pointer in the same time at any
    // frame rate, and at 60 frames a second exactly as per sample.
    return 1.0f - std::pow(1.0f - perSmoothingStep, time / smoothingStep);
}

CursorState InputCapture::sampleCursor(float dt, float elapsed)
{
    const QVector2D position = readPosition();

    if (!hasSample_) {
        hasSample_ = true;
        previousPosition_ = position;
        filteredPosition_ = position;
        return {position, QVector2D(), QVector2D(), position};
    }

    const float step = std::max(dt, minStep);
    const QVector2D raw = clampComponents((position - previousPosition_) / step, maxSpeed);
    const float smoothed = std::max(elapsed, minStep);
    filteredVelocity_ += smoothingOver(velocitySmoothing, smoothed) * (raw - filteredVelocity_);
    filteredPosition_ += smoothingOver(positionSmoothing, smoothed) * (position - filteredPosition_);
    const QVector2D acceleration = (filteredVelocity_ - previousVelocity_) / step;
    previousPosition_ = position;
    previousVelocity_ = filteredVelocity_;
    return {position, filteredVelocity_, acceleration, filteredPosition_};
}

} // namespace halcyonite
