#include "engine/FrameTimer.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace halcyonite {

FrameTimer::FrameTimer()
    // The tick runs on the timer's own thread, which does nothing else: it
    // is the driver's serial queue. Handing each tick on to another thread
    // would wake two threads sixty times a second instead of one, also while
    // the wallpaper is paused.
    : timer_(std::make_unique<platform::RepeatingTimer>(
        tickInterval, leeway, [this] { handleTimerFire(); }, nullptr, queueLabel))
{}

FrameTimer::~FrameTimer()
{
    // A driver that never started still owns a suspended timer; destroying
    // the timer cancels it and ends its clock thread either way.
    std::unique_ptr<platform::RepeatingTimer> timer;
    {
        std::lock_guard lock(stateLock_);
        timer = std::move(timer_);
    }
}

void FrameTimer::setOnFrame(std::function<void()> onFrame)
{
    auto next = onFrame ? std::make_shared<const std::function<void()>>(std::move(onFrame)) : nullptr;
    // The previous callback is released after the lock, outside any tick.
    std::shared_ptr<const std::function<void()>> previous;
    std::lock_guard lock(stateLock_);
    previous = std::exchange(onFrame_, std::move(next));
}

void FrameTimer::start()
{
    std::lock_guard lock(stateLock_);
    if (timerRunning_ || isStopped_)
        return;
    if (timer_ && !pace_.isAsleep())
        timer_->resume();
    timerRunning_ = true;
}

void FrameTimer::stop()
{
    std::unique_ptr<platform::RepeatingTimer> timer;
    {
        std::lock_guard lock(stateLock_);
        if (!timerRunning_)
            return; // never started: left as it is, and can still start
        isStopped_ = true;
        if (timer_)
            timer_->cancel();
        timer = std::move(timer_);
        timerRunning_ = false;
    }
    // The clock thread is joined outside the lock: a tick waiting for the
    // lock must not hold up its own timer's end.
    timer.reset();
    platform::log::info(platform::log::withProductPrefix("Frame timer stopped"));
}

void FrameTimer::setPaused(bool paused)
{
    std::lock_guard lock(stateLock_);
    isPaused_ = paused;
}

void FrameTimer::setPace(TickPace pace)
{
    std::lock_guard lock(stateLock_);
    if (pace == pace_)
        return;
    pace_ = pace;
    if (!timer_)
        return;
    if (pace.isAsleep()) {
        timer_->pause();
        return;
    }
    const double period = std::chrono::duration<double>(tickInterval).count();
    // A hair under a whole number counts as it: 0.5 s is thirty ticks, not 31.
    const auto ticks = std::max(1.0, std::ceil(pace.interval / period - 1e-6));
    timer_->setInterval(tickInterval * static_cast<long>(ticks));
    if (timerRunning_)
        timer_->resume();
}

TickPace FrameTimer::pace() const
{
    std::lock_guard lock(stateLock_);
    return pace_;
}

bool FrameTimer::isPaused() const
{
    std::lock_guard lock(stateLock_);
    return isPaused_;
}

void FrameTimer::handleTimerFire()
{
    firedTicks_.fetch_add(1);
    std::shared_ptr<const std::function<void()>> onFrame;
    {
        std::lock_guard lock(stateLock_);
        if (isPaused_ || !onFrame_)
            return;
        onFrame = onFrame_;
    }
    (*onFrame)();
}

} // namespace halcyonite
