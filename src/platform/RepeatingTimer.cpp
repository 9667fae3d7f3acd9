/*
 * Runs a clock thread that sleeps until the next deadline, moves the deadline on and then calls
 * the handler, directly or through a serial queue. The public methods only change the shared State
 * under its mutex and notify the thread, which looks at everything afresh after each wake. The
 * thread and queued ticks share ownership of State, so it can outlive the timer object.
 */
#include "platform/RepeatingTimer.h"

#include "platform/Log.h"

#include <algorithm>
#include <exception>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>

namespace halcyonite::platform {

// The mutex guards the flags, the deadline and the interval. The leeway, handler, queue and name
// are set before the thread starts and stay unchanged, so they are read without it.
struct RepeatingTimer::State {
    Clock::duration interval;
    Clock::duration leeway;
    Handler handler;
    SerialQueue* queue = nullptr;
    std::string name;

    std::mutex mutex;
    std::condition_variable wake;
    bool running = false;
    bool cancelled = false;
    bool started = false;
    // A tick sits on the queue and has not started yet.
    bool tickQueued = false;
    Clock::time_point deadline;
};

namespace {

// A template because State is private to RepeatingTimer and cannot be named here; the member
// callHandler passes it in.
template <typename State>
void callHandlerOf(State& state)
{
    // A handler that throws loses its tick, not the timer.
    try {
        state.handler();
    } catch (const std::exception& exception) {
        log::error("Halcyonite: timer " + state.name + " handler failed: " + exception.what());
    } catch (...) {
        log::error("Halcyonite: timer " + state.name + " handler failed");
    }
}

} // namespace

void RepeatingTimer::callHandler(State& state)
{
    callHandlerOf(state);
}

RepeatingTimer::RepeatingTimer(Clock::duration interval, Clock::duration leeway, Handler handler, SerialQueue* queue,
                               std::string name)
    : state_(std::make_shared<State>())
{
    // At least one clock tick, since run() divides by the interval.
    state_->interval = std::max(interval, Clock::duration{1});
    state_->leeway = leeway;
    state_->handler = std::move(handler);
    state_->queue = queue;
    state_->name = std::move(name);
    thread_ = std::thread([state = state_] { run(state); });
}

RepeatingTimer::~RepeatingTimer()
{
    cancel();
    if (std::this_thread::get_id() == thread_.get_id())
        thread_.detach(); // destroyed from its own handler; the thread ends after it
    else
        thread_.join();
}

void RepeatingTimer::resume()
{
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled || state_->running)
            return;
        state_->running = true;
        // Only the first resume sets the deadline. A later one keeps the old grid, so a deadline
        // that passed during the pause gives one tick at once.
        if (!state_->started) {
            state_->started = true;
            state_->deadline = Clock::now();
        }
    }
    state_->wake.notify_all();
}

void RepeatingTimer::pause()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->running = false;
    }
    state_->wake.notify_all();
}

void RepeatingTimer::cancel()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->running = false;
        state_->cancelled = true;
    }
    state_->wake.notify_all();
}

void RepeatingTimer::setInterval(Clock::duration interval)
{
    interval = std::max(interval, Clock::duration{1});
    {
        std::lock_guard lock(state_->mutex);
        // Setting the same interval again must not shift the grid.
        if (interval == state_->interval)
            return;
        const auto now = Clock::now();
        state_->deadline = interval < state_->interval ? now : now + interval;
        state_->interval = interval;
    }
    state_->wake.notify_all();
}

bool RepeatingTimer::isRunning() const
{
    std::lock_guard lock(state_->mutex);
    return state_->running;
}

bool RepeatingTimer::isCancelled() const
{
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

void RepeatingTimer::run(const std::shared_ptr<State>& state)
{
    ::pthread_setname_np(::pthread_self(), SerialQueue::threadNameFor(state->name).c_str());
    // Zero would mean "the default slack", so the least we ask is 1 ns.
    const auto slack = std::chrono::duration_cast<std::chrono::nanoseconds>(state->leeway).count();
    ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(std::max<long long>(slack, 1)), 0, 0, 0);

    std::unique_lock lock(state->mutex);
    while (!state->cancelled) {
        if (!state->running) {
            // A wake may be spurious or come from any of the public methods, so the loop starts
            // over and tests every condition again.
            state->wake.wait(lock);
            continue;
        }
        const auto now = Clock::now();
        if (now < state->deadline) {
            state->wake.wait_until(lock, state->deadline);
            continue;
        }
        // Next deadline: the first one on the grid after now, so missed
        // deadlines fold into this one tick.
        const auto missed = (now - state->deadline) / state->interval;
        // With interval 10, deadline 100 and now 135, missed is 3 and the next deadline is 140.
        // Exactly on time, missed is 0 and the deadline moves by one interval.
        state->deadline += state->interval * (missed + 1);

        if (state->queue) {
            if (state->tickQueued)
                continue; // the last tick has not even started: fold into it
            state->tickQueued = true;
            lock.unlock();
            state->queue->async([state] {
                {
                    std::lock_guard tickLock(state->mutex);
                    // Cleared even when the tick is then dropped; otherwise no further tick would
                    // ever be queued. As it is cleared before the handler runs, one tick can wait
                    // while another is running.
                    state->tickQueued = false;
                    if (!state->running)
                        return;
                }
                callHandler(*state);
            });
            lock.lock();
        } else {
            // The handler runs unlocked, so it can call pause(), cancel() or setInterval(), which
            // take the same mutex.
            lock.unlock();
            callHandler(*state);
            lock.lock();
        }
    }
}

} // namespace halcyonite::platform
