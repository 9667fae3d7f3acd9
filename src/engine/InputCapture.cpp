#include "engine/InputCapture.h"

#include "platform/CursorSource.h"

#include <algorithm>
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

CursorState InputCapture::sampleCursor(float dt)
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
    filteredVelocity_ += velocitySmoothing * (raw - filteredVelocity_);
    filteredPosition_ += positionSmoothing * (position - filteredPosition_);
    const QVector2D acceleration = (filteredVelocity_ - previousVelocity_) / step;
    previousPosition_ = position;
    previousVelocity_ = filteredVelocity_;
    return {position, filteredVelocity_, acceleration, filteredPosition_};
}

} // namespace halcyonite
