#include "platform/RepeatingTimer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace halcyonite::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The frame timer's numbers.
constexpr auto frameInterval = std::chrono::nanoseconds(16'666'667);
constexpr auto frameLeeway = 1ms;

template <typename Condition>
bool eventually(Condition condition)
{
    const auto deadline = Clock::now() + 20s;
    while (Clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

// Waits for thirty ticks rather than sleeping a fixed second. Only the upper
// bound of the rate is firm on a loaded machine (ticks come late and fold
// together, never early): thirty ticks take at least twenty-nine intervals.
// That they come at all within a generous wait is the lower bound.
void expectSixtyHertz(std::atomic<int>& ticks, RepeatingTimer& timer)
{
    constexpr int wanted = 30;
    const auto start = Clock::now();
    timer.resume();
    ASSERT_TRUE(eventually([&] { return ticks.load() >= wanted; })) << "only " << ticks.load() << " ticks";
    const auto elapsed = Clock::now() - start;
    timer.pause();
    const double deadlines = std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(frameInterval);
    EXPECT_GE(deadlines, wanted - 1) << "ticks came faster than the interval";
}

TEST(RepeatingTimer, TicksAtSixtyHertzOnItsOwnThread)
{
    std::atomic<int> ticks{0};
    RepeatingTimer timer(
        frameInterval, frameLeeway, [&] { ++ticks; }, nullptr, "frames");
    expectSixtyHertz(ticks, timer);
}

TEST(RepeatingTimer, TicksAtSixtyHertzOnAQueue)
{
    SerialQueue queue("org.halcyonite.displaylink", QueuePriority::interactive);
    std::atomic<int> ticks{0};
    std::atomic<bool> onQueue{true};
    RepeatingTimer timer(
        frameInterval, frameLeeway,
        [&] {
            ++ticks;
            if (!queue.isCurrent())
                onQueue = false;
        },
        &queue);
    expectSixtyHertz(ticks, timer);
    EXPECT_TRUE(onQueue);
}

TEST(RepeatingTimer, IsMadeSuspendedAndTheFirstTickComesAtOnce)
{
    std::atomic<int> ticks{0};
    RepeatingTimer timer(1h, 0ms, [&] { ++ticks; });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(timer.isRunning());
    timer.resume();
    EXPECT_TRUE(eventually([&] { return ticks == 1; }));
}

TEST(RepeatingTimer, PauseStopsResumeRestartsCancelIsFinal)
{
    SerialQueue queue("org.halcyonite.test");
    std::atomic<int> ticks{0};
    RepeatingTimer timer(
        5ms, 0ms, [&] { ++ticks; }, &queue);

    timer.resume();
    ASSERT_TRUE(eventually([&] { return ticks >= 3; }));

    timer.pause();
    queue.sync([] {}); // a tick handed over before the pause finds it paused
    const int paused = ticks;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ticks, paused);

    timer.resume();
    EXPECT_TRUE(eventually([&] { return ticks >= paused + 3; }));

    timer.cancel();
    queue.sync([] {});
    const int cancelled = ticks;
    timer.resume(); // has no effect any more
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ticks, cancelled);
    EXPECT_TRUE(timer.isCancelled());
    EXPECT_FALSE(timer.isRunning());
}

// A slower period holds the ticks to it (never more than its deadlines); a
// faster one ticks at once rather than waiting out the slow period.
TEST(RepeatingTimer, ANewIntervalTakesHoldAtOnce)
{
    std::atomic<int> ticks{0};
    std::atomic<Clock::rep> lastTick{0};
    RepeatingTimer timer(frameInterval, frameLeeway, [&] {
        lastTick = Clock::now().time_since_epoch().count();
        ++ticks;
    });
    timer.resume();
    ASSERT_TRUE(eventually([&] { return ticks >= 3; }));

    // An hour's period: no machine is slow enough for its next tick to fall
    // inside the short look that follows, so the look can be short.
    timer.setInterval(1h);
    const int slowFrom = ticks;
    std::this_thread::sleep_for(100ms);
    EXPECT_LE(ticks - slowFrom, 1) << "at most the tick in flight: the next is a whole slow period away";

    const int fastFrom = ticks;
    const auto asked = Clock::now();
    timer.setInterval(frameInterval);
    ASSERT_TRUE(eventually([&] { return ticks > fastFrom; }));
    EXPECT_LT(Clock::time_point(Clock::duration(lastTick.load())) - asked, 500ms)
        << "the faster period does not wait out the slow one";
    timer.cancel();
}

TEST(RepeatingTimer, ResumingTwiceDoesNotDoubleTheTicks)
{
    std::atomic<int> ticks{0};
    RepeatingTimer timer(frameInterval, frameLeeway, [&] { ++ticks; });
    timer.resume();
    expectSixtyHertz(ticks, timer);
}

// A handler that overruns by ten intervals gets one tick for all the missed
// deadlines, not a burst of ten.
TEST(RepeatingTimer, MissedTicksFoldIntoOne)
{
    std::mutex mutex;
    std::vector<Clock::time_point> ticks;
    const auto interval = 10ms;
    Clock::time_point slowTickEnded;
    RepeatingTimer timer(interval, 0ms, [&] {
        std::lock_guard lock(mutex);
        ticks.push_back(Clock::now());
        if (ticks.size() == 1) {
            std::this_thread::sleep_for(interval * 10);
            slowTickEnded = Clock::now();
        }
    });
    timer.resume();
    // Watched until the span after the slow tick has passed and a tick has
    // come after it: a loaded machine may start the first tick late.
    const auto window = interval * 2.5;
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(mutex);
        return ticks.size() >= 2 && Clock::now() >= slowTickEnded + window;
    }));
    timer.cancel();

    std::lock_guard lock(mutex);
    int soonAfter = 0;
    for (const auto& tick : ticks)
        if (tick >= slowTickEnded && tick < slowTickEnded + window)
            ++soonAfter;
    EXPECT_LE(soonAfter, 4); // catching up would be about twelve
}

TEST(RepeatingTimer, ABusyQueueGetsOneTickNotAPile)
{
    SerialQueue queue("org.halcyonite.test");
    std::atomic<int> ticks{0};
    RepeatingTimer timer(
        5ms, 0ms, [&] { ++ticks; }, &queue);
    timer.resume();
    ASSERT_TRUE(eventually([&] { return ticks >= 1; }));

    // Hold the queue for twenty intervals. Behind the blocker there is one
    // tick, then the probe: never twenty ticks.
    std::mutex gate;
    gate.lock();
    std::atomic<bool> blocking{false};
    queue.async([&] {
        blocking = true;
        std::lock_guard wait(gate);
    });
    ASSERT_TRUE(eventually([&] { return blocking.load(); }));
    const int before = ticks;
    std::this_thread::sleep_for(100ms);
    std::atomic<int> seenByProbe{-1};
    queue.async([&] { seenByProbe = ticks.load(); });
    gate.unlock();
    queue.sync([] {});
    EXPECT_EQ(seenByProbe - before, 1);
}

TEST(RepeatingTimer, TheHandlerMayCancelItsOwnTimer)
{
    std::atomic<int> ticks{0};
    RepeatingTimer* self = nullptr;
    RepeatingTimer timer(1ms, 0ms, [&] {
        if (++ticks == 3)
            self->cancel();
    });
    self = &timer;
    timer.resume();
    ASSERT_TRUE(eventually([&] { return timer.isCancelled(); }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks, 3);
}

} // namespace
} // namespace halcyonite::platform
