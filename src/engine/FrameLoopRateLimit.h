#pragma once
// The user's frame-rate limit (30, 48 or 60 frames a second, or none) against
// a 60 Hz tick.
//
// Frames are due on a schedule that advances by one frame interval per
// rendered frame, and a tick is let through once it is within half a tick of
// the next due time. So a limit that is not a whole fraction of the tick
// still gets its rate on average: at 48 a second four ticks in five render
// (a plain "at least 1/48 s since the last frame" would let only every
// second tick through, 30 a second). The half tick absorbs the timer's
// jitter. A schedule that falls a whole interval behind (nothing rendered for
// a while) starts again from now instead of catching up with a burst.
//
// A clock that steps backwards (only a wall clock would) restarts the
// schedule rather than hold every frame back until it catches up.
//
// The very first frame, and the first after a reset, is never held back.
// Times are seconds on the monotonic clock. Render thread only.

#include "settings/AppOptions.h"

#include <optional>

namespace halcyonite {

class FrameLoopRateLimit {
public:
    static constexpr double tickInterval = 16'666'667e-9; // s, the frame timer's
    static constexpr double tolerance = tickInterval / 2.0;

    static std::optional<double> framesPerSecond(FrameRateLimit limit);

    bool admits(FrameRateLimit limit, double now) const;
    void notePresented(FrameRateLimit limit, double now);
    // As after launch: nothing presented yet.
    void reset() { nextDue_.reset(); }

    std::optional<double> nextDue() const { return nextDue_; }

private:
    static bool steppedBack(double nextDue, double now, double interval);

    std::optional<double> nextDue_;
};

} // namespace halcyonite
