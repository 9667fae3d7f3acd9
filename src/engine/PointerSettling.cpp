#include "engine/PointerSettling.h"

namespace halcyonite {

void PointerSettling::noteSample(QVector2D position, double now)
{
    if (lastPosition_ && *lastPosition_ == position)
        return;
    lastPosition_ = position;
    lastMotion_ = now;
    drawnSinceMotion_ = false;
}

void PointerSettling::noteFrameDrawn(double now)
{
    // The frame of the motion's own tick shows the motion, not its end.
    if (now > lastMotion_)
        drawnSinceMotion_ = true;
}

bool PointerSettling::settled(double now) const
{
    return drawnSinceMotion_ && now - lastMotion_ >= settleTime;
}

} // namespace halcyonite
