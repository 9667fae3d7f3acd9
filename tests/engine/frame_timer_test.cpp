#include "engine/FrameTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using halcyonite::FrameTimer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Counts onFrame calls. Timing bands are loose on purpose: a loaded CI
// machine may run late (and then fold missed ticks into one), but a timer on
// absolute deadlines can never run faster than its period.
struct FrameCounter {
    std::atomic<int> frames{0};
    std::atomic<bool> offQueue{false};

    void attach(FrameTimer& driver)
    {
        const auto callerThread = std::this_thread::get_id();
        driver.setOnFrame([this, callerThread] {
            if (std::this_thread::get_id() == callerThread)
                offQueue = true;
            ++frames;
        });
    }

    // Frames that arrive over `window`, after a short settle for a tick
    // already in flight.
    int framesOver(Clock::duration window)
    {
        std::this_thread::sleep_for(50ms);
        const int before = frames;
        std::this_thread::sleep_for(window);
        return frames - before;
    }

    // Whether `count` more frames arrive before `deadline`. Ticks that must
    // come are awaited, not counted in a fixed window: on a loaded machine
    // the timer's thread may wait its turn, and late ticks fold into one.
    bool reaches(int count, Clock::duration deadline)
    {
        const int before = frames;
        const auto until = Clock::now() + deadline;
        while (Clock::now() < until) {
            if (frames - before >= count)
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return frames - before >= count;
    }
};

} // namespace

TEST(FrameTimer, TicksAtSixtyHertzOnItsOwnQueue)
{
    FrameTimer driver;
    FrameCounter counter;
    counter.attach(driver);

    const auto started = Clock::now();
    driver.start();
    std::this_thread::sleep_for(2s);
    const int frames = counter.frames;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    driver.stop();

    const double period = std::chrono::duration<double>(FrameTimer::tickInterval).count();
    const double atFullRate = elapsed / period + 1; // the first tick is due at once
    EXPECT_LE(frames, atFullRate + 1) << "never faster than 60 Hz";
    EXPECT_GE(frames, atFullRate / 2) << "about 60 Hz, allowing a loaded machine";
    EXPECT_FALSE(counter.offQueue) << "onFrame runs on the driver's queue";
}

TEST(FrameTimer, PausedTicksFireButAreDropped)
{
    FrameTimer driver;
    FrameCounter counter;
    counter.attach(driver);
    driver.start();
    EXPECT_TRUE(counter.reaches(1, 5s));

    driver.setPaused(true);
    const auto firedBefore = driver.firedTicks();
    EXPECT_EQ(counter.framesOver(300ms), 0);
    EXPECT_GT(driver.firedTicks(), firedBefore + 5) << "the timer keeps firing while paused";

    driver.setPaused(false);
    EXPECT_TRUE(counter.reaches(1, 5s));
    driver.stop();
}

// Asleep the timer itself stops firing (its thread sleeps, unlike a pause);
// a slow pace fires on its own period; every tick again comes at once.
TEST(FrameTimer, APaceSlowsOrStopsTheTimerItself)
{
    FrameTimer driver;
    FrameCounter counter;
    counter.attach(driver);
    driver.setPace(halcyonite::TickPace::asleep());
    driver.start();
    EXPECT_EQ(counter.framesOver(200ms), 0) << "started asleep";

    // Three ticks within a second: faster than the slow pace can give them.
    driver.setPace(halcyonite::TickPace::everyTick());
    EXPECT_TRUE(counter.reaches(3, 1s));

    driver.setPace(halcyonite::TickPace::asleep());
    const auto firedAsleep = driver.firedTicks();
    EXPECT_EQ(counter.framesOver(300ms), 0);
    EXPECT_LE(driver.firedTicks(), firedAsleep + 1) << "asleep, the timer does not fire at all";

    driver.setPace(halcyonite::TickPace::every(0.5));
    EXPECT_LE(counter.framesOver(1s), 3) << "about two ticks a second";
    EXPECT_TRUE(counter.reaches(1, 3s)) << "the slow pace still ticks";

    driver.setPace(halcyonite::TickPace::everyTick());
    EXPECT_TRUE(counter.reaches(3, 1s));
    driver.stop();
}

TEST(FrameTimer, StopIsFinal)
{
    FrameTimer driver;
    FrameCounter counter;
    counter.attach(driver);
    driver.start();
    driver.start(); // a second start changes nothing
    EXPECT_TRUE(counter.reaches(1, 5s));

    driver.stop();
    EXPECT_EQ(counter.framesOver(200ms), 0);
    driver.start();
    EXPECT_EQ(counter.framesOver(200ms), 0);
}

TEST(FrameTimer, StopBeforeStartIsIgnored)
{
    FrameTimer driver;
    FrameCounter counter;
    counter.attach(driver);
    driver.stop();
    EXPECT_EQ(counter.framesOver(100ms), 0) << "configured, not running";
    driver.start();
    EXPECT_TRUE(counter.reaches(1, 5s));
}

TEST(FrameTimer, ReplacedCallbackTakesOverAndNoneIsSafe)
{
    FrameTimer driver;
    FrameCounter first, second;
    first.attach(driver);
    driver.start();
    EXPECT_TRUE(first.reaches(1, 5s));

    second.attach(driver);
    EXPECT_EQ(first.framesOver(200ms), 0);
    EXPECT_TRUE(second.reaches(1, 5s));

    driver.setOnFrame(nullptr);
    EXPECT_EQ(second.framesOver(200ms), 0);
}

TEST(FrameTimer, DestroyedWhileRunningOrNeverStarted)
{
    FrameCounter counter;
    {
        FrameTimer never;
    }
    {
        FrameTimer running;
        counter.attach(running);
        running.start();
        std::this_thread::sleep_for(50ms);
    }
    const int atDestruction = counter.frames;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(counter.frames.load(), atDestruction);
}
