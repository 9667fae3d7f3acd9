#pragma once

// A repeating timer with leeway, the heartbeat of the frame loop (60 Hz:
// 16,666,667 ns with 1 ms leeway). A clock thread of its own sleeps until each
// absolute deadline on the monotonic clock, so ticks do not drift, and hands
// the tick to the handler, on a given serial queue or on the clock thread.
//
// Ticks never pile up: when the handler (or the queue) is late, the missed
// deadlines become a single tick and the timer goes on from the next deadline
// after now, without a burst of catch-up ticks. The leeway is the clock
// thread's timer slack: how late the system may wake it to save power.
//
// Made suspended. resume() starts it (the first tick is due at once), pause()
// suspends it, cancel() ends it for good. After pause() or cancel() returns
// no tick starts until resume(); a tick already running finishes.

#include "platform/SerialQueue.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace halcyonite::platform {

class RepeatingTimer {
public:
    using Clock = std::chrono::steady_clock;
    using Handler = std::function<void()>;

    // `queue`, when given, must outlive the timer's ticks: it is where the
    // handler runs. Without it the handler runs on the clock thread, named
    // after `name`.
    RepeatingTimer(Clock::duration interval, Clock::duration leeway, Handler handler, SerialQueue* queue = nullptr,
                   std::string name = "timer");
    // Cancels and waits for the clock thread. A tick already handed to the
    // queue finds the timer cancelled and does nothing.
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    void resume();
    void pause();
    void cancel();
    // A new period from now on. Shorter than the one before: the next tick is
    // due at once (a wake must not wait out the slow period); longer: one new
    // period after now.
    void setInterval(Clock::duration interval);

    bool isRunning() const;
    bool isCancelled() const;

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);
    static void callHandler(State& state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace halcyonite::platform
