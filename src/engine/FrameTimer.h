#pragma once
// The engine's heartbeat: one 60 Hz tick on a thread of its own, for
// every display and the preview alike (it follows no display's refresh).
//
// Deadlines are absolute on the monotonic clock, so ticks do not drift, and a
// late tick counts once for all it missed rather than as a burst. The
// engine sets the callback, starts the driver, pauses it across sleep
// (ticks keep firing and are dropped) and stops it at shutdown; a stopped
// driver never starts again. The frame loop slows it or stops it while there
// is nothing to draw (setPace): then its thread sleeps too.

#include "engine/FrameLoopTickSource.h"
#include "platform/RepeatingTimer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace halcyonite {

class FrameTimer {
public:
    static constexpr std::chrono::nanoseconds tickInterval{16'666'667};
    static constexpr std::chrono::nanoseconds leeway{1'000'000};
    static constexpr const char* queueLabel = "org.halcyonite.displaylink";

    // Configured, not running: no tick until start().
    FrameTimer();
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Runs on the driver's queue once per tick while not paused. Replaces
    // the previous callback.
    void setOnFrame(std::function<void()> onFrame);

    void start();
    void stop();

    // Paused ticks still fire and are dropped without calling onFrame.
    void setPaused(bool paused);
    bool isPaused() const;

    // A slower pace is a whole number of 60 Hz ticks; asleep, the timer
    // stops firing until a faster pace.
    void setPace(TickPace pace);
    TickPace pace() const;

    // Ticks fired since start, paused ones included.
    std::uint64_t firedTicks() const { return firedTicks_.load(); }

private:
    void handleTimerFire();

    mutable std::mutex stateLock_;
    // Shared so a tick can take it without copying the callback.
    std::shared_ptr<const std::function<void()>> onFrame_;
    bool timerRunning_ = false;
    bool isPaused_ = false;
    bool isStopped_ = false;
    TickPace pace_;
    std::atomic<std::uint64_t> firedTicks_{0};
    // Declared last: destroyed first, so a tick in flight still finds the
    // fields above; the timer's thread is joined before they go.
    std::unique_ptr<platform::RepeatingTimer> timer_;
};

} // namespace halcyonite
