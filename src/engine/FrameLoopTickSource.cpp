/*
 * Adapts FrameTimer to the FrameLoopTickSource interface by forwarding every call unchanged, so
 * locking and call order are the timer's own.
 */
#include "engine/FrameLoopTickSource.h"

#include "engine/FrameTimer.h"

namespace halcyonite {

namespace {

class FrameTimerSource final : public FrameLoopTickSource {
public:
    void setOnFrame(std::function<void()> onFrame) override { driver_.setOnFrame(std::move(onFrame)); }
    void start() override { driver_.start(); }
    void stop() override { driver_.stop(); }
    void setPaused(bool paused) override { driver_.setPaused(paused); }
    void setPace(TickPace pace) override { driver_.setPace(pace); }

private:
    // Held by value: destroying the source also ends the timer and its thread.
    FrameTimer driver_;
};

} // namespace

std::unique_ptr<FrameLoopTickSource> FrameLoopTickSource::frameTimer()
{
    return std::make_unique<FrameTimerSource>();
}

} // namespace halcyonite
