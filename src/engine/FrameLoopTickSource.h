#pragma once
// What drives the frame loop: a tick 60 times a second on a thread of its own
// (the engine's frame timer), paused across sleep and stopped at shutdown.
// Tests drive the coordinator with ticks of their own instead.

#include <functional>
#include <memory>

namespace halcyonite {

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

    // The engine's 60 Hz frame timer (FrameTimer).
    static std::unique_ptr<FrameLoopTickSource> frameTimer();
};

} // namespace halcyonite
