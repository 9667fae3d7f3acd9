#include "engine/FrameLoopRateLimit.h"

namespace halcyonite {

std::optional<double> FrameLoopRateLimit::framesPerSecond(FrameRateLimit limit)
{
    switch (limit) {
    case FrameRateLimit::fps30: return 30.0;
    case FrameRateLimit::fps48: return 48.0;
    case FrameRateLimit::fps60: return 60.0;
    case FrameRateLimit::unlimited: break;
    }
    return std::nullopt;
}

bool FrameLoopRateLimit::steppedBack(double nextDue, double now, double interval)
{
    // A frame is never due more than one interval after the last one, so a
    // due time further ahead than that means the clock went backwards.
    return nextDue - now > interval + tolerance;
}

bool FrameLoopRateLimit::admits(FrameRateLimit limit, double now) const
{
    const std::optional<double> fps = framesPerSecond(limit);
    if (!fps || !nextDue_)
        return true;
    return now >= *nextDue_ - tolerance || steppedBack(*nextDue_, now, 1.0 / *fps);
}

void FrameLoopRateLimit::notePresented(FrameRateLimit limit, double now)
{
    const std::optional<double> fps = framesPerSecond(limit);
    if (!fps) {
        // Without a limit the next frame is due at once; a limit chosen later
        // starts its schedule from the last frame.
        nextDue_ = now;
        return;
    }
    const double interval = 1.0 / *fps;
    if (!nextDue_ || now - *nextDue_ >= interval || steppedBack(*nextDue_, now, interval))
        nextDue_ = now + interval;
    else
        nextDue_ = *nextDue_ + interval;
}

} // namespace halcyonite
