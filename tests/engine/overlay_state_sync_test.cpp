// Overlay state sync: which setting changes reach which overlay, the garden
// throttle on a clock the test moves, and a render thread racing the main
// thread, where the newest garden state must always be the one left shown.

#include "engine/OverlayStateSync.h"
#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace halcyonite {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A main thread the test runs by hand, and a clock it moves.
class ManualMainThread {
public:
    OverlayStateSync::MainThread thread()
    {
        return {[this](std::function<void()> task) { queued.push_back(std::move(task)); },
                [this](std::chrono::nanoseconds delay, std::function<void()> task) {
                    later.push_back({now + delay, std::move(task)});
                }};
    }
    OverlayStateSync::Clock clock()
    {
        return [this] { return now; };
    }

    void runQueued()
    {
        while (!queued.empty()) {
            auto task = std::move(queued.front());
            queued.erase(queued.begin());
            task();
        }
    }

    // Moves the clock on, running what falls due on the way.
    void advance(Clock::duration step)
    {
        const Clock::time_point end = now + step;
        for (;;) {
            runQueued();
            auto due = std::min_element(later.begin(), later.end(),
                                        [](const Later& a, const Later& b) { return a.due < b.due; });
            if (due == later.end() || due->due > end)
                break;
            now = std::max(now, due->due);
            auto task = std::move(due->task);
            later.erase(due);
            task();
        }
        now = end;
        runQueued();
    }

    int waitingLater() const { return int(later.size()); }

    struct Later {
        Clock::time_point due;
        std::function<void()> task;
    };
    Clock::time_point now = Clock::time_point{} + 100s;
    std::vector<std::function<void()>> queued;
    std::vector<Later> later;
};

struct Recorder {
    std::vector<VideoBackgroundParameters> videos;
    std::vector<std::pair<TickerParameters, bool>> tickers; // with reduce motion
    std::vector<GardenParameters> gardens;
    std::vector<std::pair<Theme, bool>> gardenThemes;

    OverlayStateSync::Appliers appliers()
    {
        return {[this](Theme, const VideoBackgroundParameters& v, bool) { videos.push_back(v); },
                [this](Theme, const TickerParameters& t, bool, bool reduce) {
                    tickers.push_back({t, reduce});
                },
                [this](Theme theme, const GardenParameters& g, bool enabled) {
                    gardens.push_back(g);
                    gardenThemes.push_back({theme, enabled});
                }};
    }
    void clear()
    {
        videos.clear();
        tickers.clear();
        gardens.clear();
        gardenThemes.clear();
    }
};

class OverlayStateSyncTest : public testing::Test {
protected:
    SharedSettingsSnapshot push(const SettingsSnapshot& s)
    {
        auto shared = std::make_shared<const SettingsSnapshot>(s);
        sync->sync(shared);
        return shared;
    }

    ManualMainThread main;
    Recorder seen;
    std::unique_ptr<OverlayStateSync> sync =
        std::make_unique<OverlayStateSync>(seen.appliers(), main.thread(), main.clock());
    SettingsSnapshot snapshot;
};

TEST_F(OverlayStateSyncTest, theFirstFramePushesEveryOverlayOnceWhateverTheTheme)
{
    snapshot.theme = Theme::contour;
    push(snapshot);
    EXPECT_TRUE(seen.videos.empty()) << "applied only on the main thread";
    main.runQueued();
    EXPECT_EQ(seen.videos.size(), 1u);
    EXPECT_EQ(seen.tickers.size(), 1u);
    EXPECT_EQ(seen.gardens.size(), 1u);
    EXPECT_EQ(seen.gardenThemes[0], std::make_pair(Theme::contour, true));

    push(snapshot);
    main.advance(1s);
    EXPECT_EQ(seen.videos.size(), 1u);
    EXPECT_EQ(seen.tickers.size(), 1u);
    EXPECT_EQ(seen.gardens.size(), 1u);
}

TEST_F(OverlayStateSyncTest, eachChangeReachesTheOverlaysThatShowIt)
{
    struct Case {
        const char* what;
        std::function<void(SettingsSnapshot&)> change;
        bool video, ticker, garden;
    };
    const Case cases[] = {
        {"video speed", [](SettingsSnapshot& s) { s.video.playbackSpeed = 2.0f; }, true, false, false},
        {"video file", [](SettingsSnapshot& s) { s.video.filePath = "/tmp/clip.mp4"; }, true, false, false},
        {"band text", [](SettingsSnapshot& s) { s.ticker.bands[0].content = "news"; }, false, true, false},
        {"ticker paused", [](SettingsSnapshot& s) { s.ticker.motionPaused = true; }, false, true, false},
        {"reduce motion", [](SettingsSnapshot& s) { s.reduceMotionEnabled = true; }, false, true, false},
        {"wallpaper disabled", [](SettingsSnapshot& s) { s.isEnabled = false; }, true, true, true},
        {"theme", [](SettingsSnapshot& s) { s.theme = Theme::garden; }, true, true, true},
        {"breeze", [](SettingsSnapshot& s) { s.garden.breezePower = 3.0f; }, false, false, true},
        {"plant moved", [](SettingsSnapshot& s) { s.garden.instances[0].positionX = 0.5f; }, false, false, true},
        {"plant added", [](SettingsSnapshot& s) { s.garden.instances.emplace_back(); }, false, false, true},
        {"animations suppressed", [](SettingsSnapshot& s) { s.garden.suppressPlantAnimations = true; }, false, false,
         true},
        {"can colour", [](SettingsSnapshot& s) { s.garden.wateringCan.colorR = 0.1f; }, false, false, true},
        {"vase colour of new plants",
         [](SettingsSnapshot& s) {
             s.garden.vaseColor = {0.1f, 0.2f, 0.3f};
         },
         false, false, false},
        {"growth rate", [](SettingsSnapshot& s) { s.garden.wateringGrowthRate = 0.5f; }, false, false, false},
        {"selected plant", [](SettingsSnapshot& s) { s.garden.selectedInstanceIndex = 3; }, false, false, false},
        {"another theme's setting", [](SettingsSnapshot& s) { s.contour.lineDensity += 0.1f; }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayStateSync fresh(seen.appliers(), main.thread(), main.clock());
        SettingsSnapshot s;
        fresh.sync(std::make_shared<const SettingsSnapshot>(s));
        main.advance(1s);
        seen.clear();

        c.change(s);
        fresh.sync(std::make_shared<const SettingsSnapshot>(s));
        main.advance(1s);
        EXPECT_EQ(seen.videos.size(), c.video ? 1u : 0u);
        EXPECT_EQ(seen.tickers.size(), c.ticker ? 1u : 0u);
        EXPECT_EQ(seen.gardens.size(), c.garden ? 1u : 0u);
        if (c.garden && !seen.gardens.empty()) {
            EXPECT_EQ(seen.gardens[0], s.garden); // the whole garden record is applied
        }
        if (c.ticker && !seen.tickers.empty()) {
            EXPECT_EQ(seen.tickers[0], std::make_pair(s.ticker, s.reduceMotionEnabled));
        }
        if (c.video && !seen.videos.empty()) {
            EXPECT_EQ(seen.videos[0], s.video);
        }
    }
}

// The garden throttle. Each case starts from a garden shown at time 0 and
// the last apply long past; `at` is the time of each plant move.
TEST_F(OverlayStateSyncTest, aBurstOfPlantMovesGivesOneImmediateAndOneDeferredApplyWithTheLastPosition)
{
    push(snapshot);
    main.advance(1s);
    seen.clear();

    for (int step = 1; step <= 4; ++step) {
        snapshot.garden.instances[0].positionX = 0.1f * float(step);
        push(snapshot);
        main.advance(2ms); // four moves within 1/75 s
    }
    ASSERT_EQ(seen.gardens.size(), 1u);
    EXPECT_EQ(seen.gardens[0].instances[0].positionX, 0.1f);
    EXPECT_EQ(main.waitingLater(), 1) << "one deferred apply for the whole burst";
    main.advance(20ms);
    ASSERT_EQ(seen.gardens.size(), 2u);
    EXPECT_EQ(seen.gardens[1].instances[0].positionX, 0.4f);
    main.advance(1s);
    EXPECT_EQ(seen.gardens.size(), 2u);
}

TEST_F(OverlayStateSyncTest, theDeferredApplyComesWhenTheIntervalIsOver)
{
    struct Case {
        const char* what;
        bool suppressed;
        Clock::duration gap;      // after the immediate apply
        Clock::duration deferred; // the deferred apply is due this much later
    };
    const Case cases[] = {
        {"animating", false, 4ms, 13333333ns - 4ms},
        {"animations suppressed", true, 4ms, 8333333ns - 4ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayStateSync fresh(seen.appliers(), main.thread(), main.clock());
        SettingsSnapshot s;
        s.garden.suppressPlantAnimations = c.suppressed;
        fresh.sync(std::make_shared<const SettingsSnapshot>(s));
        main.advance(1s);
        s.garden.breezePower = 2.0f;
        fresh.sync(std::make_shared<const SettingsSnapshot>(s)); // immediate
        main.advance(c.gap);
        s.garden.breezePower = 2.5f;
        fresh.sync(std::make_shared<const SettingsSnapshot>(s)); // deferred
        seen.clear();
        main.advance(c.deferred - 100us);
        EXPECT_TRUE(seen.gardens.empty());
        main.advance(200us);
        ASSERT_EQ(seen.gardens.size(), 1u);
        EXPECT_EQ(seen.gardens[0].breezePower, 2.5f);
    }
    // 9 ms after an apply is inside the interval when animating, past it when suppressed.
    for (const bool suppressed : {false, true}) {
        OverlayStateSync fresh(seen.appliers(), main.thread(), main.clock());
        SettingsSnapshot s;
        s.garden.suppressPlantAnimations = suppressed;
        fresh.sync(std::make_shared<const SettingsSnapshot>(s));
        main.advance(9ms);
        seen.clear();
        s.garden.breezePower = 4.0f;
        fresh.sync(std::make_shared<const SettingsSnapshot>(s));
        main.runQueued();
        EXPECT_EQ(seen.gardens.size(), suppressed ? 1u : 0u) << suppressed;
        main.advance(1s);
    }
}

TEST_F(OverlayStateSyncTest, showingOrHidingTheWateringCanGoesAtOnce)
{
    push(snapshot);
    main.advance(1s);
    snapshot.garden.breezePower = 2.0f;
    push(snapshot);
    main.runQueued();
    seen.clear();

    snapshot.garden.wateringCan.isVisible = true; // within the interval of the last apply
    push(snapshot);
    main.runQueued();
    ASSERT_EQ(seen.gardens.size(), 1u);
    EXPECT_TRUE(seen.gardens[0].wateringCan.isVisible);
    snapshot.garden.wateringCan.isVisible = false;
    push(snapshot);
    main.runQueued();
    ASSERT_EQ(seen.gardens.size(), 2u);
    EXPECT_FALSE(seen.gardens[1].wateringCan.isVisible);
}

TEST_F(OverlayStateSyncTest, aWaitingOlderStateNeverFollowsANewerOne)
{
    push(snapshot);
    main.advance(1s);
    seen.clear();

    snapshot.garden.instances[0].positionX = 0.1f;
    push(snapshot); // at once
    main.advance(5ms);
    snapshot.garden.instances[0].positionX = 0.2f;
    push(snapshot); // waits for the interval
    main.runQueued();
    main.now += 10ms; // the interval passed, but the deferred apply has not run yet
    snapshot.garden.instances[0].positionX = 0.3f;
    push(snapshot);   // at once
    main.advance(1s); // runs the immediate apply, then the late deferred one

    ASSERT_FALSE(seen.gardens.empty());
    EXPECT_EQ(seen.gardens.back().instances[0].positionX, 0.3f);
    std::vector<float> order;
    for (const auto& g : seen.gardens)
        order.push_back(g.instances[0].positionX);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "an older position was shown after a newer one";

    // The same when the can toggles while a move waits.
    seen.clear();
    snapshot.garden.instances[0].positionX = 0.4f;
    push(snapshot); // at once
    snapshot.garden.instances[0].positionX = 0.5f;
    push(snapshot); // waits
    snapshot.garden.wateringCan.isVisible = true;
    push(snapshot); // at once, carrying 0.5 and the can
    main.advance(1s);
    ASSERT_FALSE(seen.gardens.empty());
    EXPECT_TRUE(seen.gardens.back().wateringCan.isVisible);
    EXPECT_EQ(seen.gardens.back().instances[0].positionX, 0.5f);
}

TEST_F(OverlayStateSyncTest, workQueuedBeforeTheSyncWasDestroyedDoesNothing)
{
    push(snapshot);
    snapshot.garden.breezePower = 2.0f;
    push(snapshot);
    snapshot.garden.breezePower = 3.0f;
    push(snapshot); // deferred
    sync.reset();
    main.advance(1s);
    EXPECT_TRUE(seen.videos.empty());
    EXPECT_TRUE(seen.tickers.empty());
    EXPECT_TRUE(seen.gardens.empty());
}

// A main thread made of the standard library alone: a queue of tasks, some
// due later, run by the thread that calls runUntil. Race checkers see all of
// its synchronisation, which they cannot in Qt's own event queue.
class StandardMainThread {
public:
    OverlayStateSync::MainThread thread()
    {
        return {[this](std::function<void()> task) { add(Clock::now(), std::move(task)); },
                [this](std::chrono::nanoseconds delay, std::function<void()> task) {
                    add(Clock::now() + delay, std::move(task));
                }};
    }

    // Runs due tasks until the condition holds (checked between tasks) or
    // the time is up.
    bool runUntil(const std::function<bool()>& condition, Clock::duration limit)
    {
        const auto end = Clock::now() + limit;
        std::unique_lock guard(lock_);
        while (!condition()) {
            if (Clock::now() > end)
                return false;
            auto due = std::min_element(tasks_.begin(), tasks_.end(),
                                        [](const Task& a, const Task& b) { return a.order() < b.order(); });
            if (due == tasks_.end() || due->due > Clock::now()) {
                wake_.wait_for(guard, 1ms);
                continue;
            }
            auto task = std::move(due->task);
            tasks_.erase(due);
            guard.unlock();
            task();
            guard.lock();
        }
        return true;
    }

private:
    struct Task {
        Clock::time_point due;
        std::uint64_t number;
        std::function<void()> task;
        std::pair<Clock::time_point, std::uint64_t> order() const { return {due, number}; }
    };

    void add(Clock::time_point due, std::function<void()> task)
    {
        {
            const std::lock_guard guard(lock_);
            tasks_.push_back({due, ++added_, std::move(task)});
        }
        wake_.notify_one();
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;
    std::uint64_t added_ = 0;
};

// The render thread's side of the race: garden states as fast as a drag
// brings them, each with a position one higher than the last.
constexpr int raceStates = 6000;

void writeGardenStates(OverlayStateSync& sync, std::atomic<bool>& done)
{
    SettingsSnapshot s;
    s.theme = Theme::garden;
    for (int i = 1; i <= raceStates; ++i) {
        s.garden.instances[0].positionX = float(i);
        // Now and then the can shows or hides (at once) or animations are
        // suppressed (a shorter interval), to mix the throttle's paths.
        s.garden.wateringCan.isVisible = (i / 97) % 2 == 1;
        s.garden.suppressPlantAnimations = (i / 251) % 2 == 1;
        sync.sync(std::make_shared<const SettingsSnapshot>(s));
        std::this_thread::sleep_for(std::chrono::microseconds(i % 16 == 0 ? 900 : 20));
    }
    done = true;
}

void expectNewestWon(const std::vector<float>& applied)
{
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), float(raceStates));
    EXPECT_TRUE(std::is_sorted(applied.begin(), applied.end())) << "an older state was shown after a newer one";
    EXPECT_EQ(std::adjacent_find(applied.begin(), applied.end()), applied.end()) << "a state was applied twice";
    EXPECT_LT(applied.size(), std::size_t(raceStates)) << "the throttle let every state through";
}

// A render thread writes garden states while the application's main thread
// applies them through its event loop: every apply must be newer than the
// one before, and the last state written must be the one left shown.
TEST(OverlayStateSyncRace, theNewestGardenStateAlwaysWinsOnTheApplicationsMainThread)
{
    std::vector<float> applied; // main thread only
    std::atomic<bool> offMainThread{false};
    OverlayStateSync::Appliers appliers;
    appliers.garden = [&](Theme, const GardenParameters& garden, bool) {
        if (!platform::isMainThread())
            offMainThread = true;
        applied.push_back(garden.instances[0].positionX);
    };
    auto sync = std::make_unique<OverlayStateSync>(appliers);

    std::atomic<bool> writerDone{false};
    std::thread renderThread([&] { writeGardenStates(*sync, writerDone); });
    QElapsedTimer timer;
    timer.start();
    while ((!writerDone || applied.empty() || applied.back() != float(raceStates)) && timer.elapsed() < 30000) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    renderThread.join();
    // Let anything still queued run before checking that nothing older came after.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    EXPECT_FALSE(offMainThread);
    expectNewestWon(applied);
    sync.reset();
}

// The same race on a main thread whose every hand-over a race checker can
// follow (build with HALCYONITE_TSAN to have it watch).
TEST(OverlayStateSyncRace, theNewestGardenStateAlwaysWinsWithoutDataRaces)
{
    StandardMainThread main;
    std::vector<float> applied;
    const std::thread::id mainId = std::this_thread::get_id();
    bool offMainThread = false;
    OverlayStateSync::Appliers appliers;
    appliers.garden = [&](Theme, const GardenParameters& garden, bool) {
        offMainThread = offMainThread || std::this_thread::get_id() != mainId;
        applied.push_back(garden.instances[0].positionX);
    };
    auto sync = std::make_unique<OverlayStateSync>(appliers, main.thread());

    std::atomic<bool> writerDone{false};
    std::thread renderThread([&] { writeGardenStates(*sync, writerDone); });
    main.runUntil([&] { return writerDone && !applied.empty() && applied.back() == float(raceStates); }, 30s);
    renderThread.join();
    main.runUntil([] { return false; }, 100ms);

    EXPECT_FALSE(offMainThread);
    expectNewestWon(applied);
    sync.reset();
}

} // namespace
} // namespace halcyonite
