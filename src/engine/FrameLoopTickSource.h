#pragma once
// What drives the frame loop: a tick 60 times a second on a thread of its own
// (the engine's frame timer), paused across sleep and stopped at shutdown.
// Tests drive the engine with ticks of their own instead.

#include <functional>
#include <limits>
#include <memory>

namespace halcyonite {

// How often the frame loop wants ticks. While nothing is to be drawn the loop
// only polls (the window list while every display is covered, the pointer
// while it rests) or waits to be woken (the wallpaper switched off), and a
// timer that kept firing at 60 Hz would wake the machine for nothing.
struct TickPace {
    // Seconds between ticks: 0 every tick of the timer, infinity none at all
    // until the engine asks for ticks again.
    double interval = 0.0;

    static TickPace everyTick() { return {}; }
    static TickPace every(double seconds) { return {seconds}; }
    static TickPace asleep() { return {std::numeric_limits<double>::infinity()}; }
    bool isAsleep() const { return interval == std::numeric_limits<double>::infinity(); }

    friend bool operator==(const TickPace&, const TickPace&) = default;
};

class FrameLoopTickSource {
public:
    virtual ~FrameLoopTickSource() = default;

    // Set once before start(); runs on the source's own thread.
    virtual void setOnFrame(std::function<void()> onFrame) = 0;
    virtual void start() = 0;
    // Final: no tick after it returns.
    virtual void stop() = 0;
    // Paused ticks are dropped. Any thread.
    virtual void setPaused(bool paused) = 0;
    // The frame loop's pace from now on; a faster pace than before ticks at
    // once. Any thread.
    virtual void setPace(TickPace pace) = 0;

    // The engine's 60 Hz frame timer (FrameTimer).
    static std::unique_ptr<FrameLoopTickSource> frameTimer();
};

} // namespace halcyonite
