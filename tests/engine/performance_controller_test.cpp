#include "engine/PerformanceController.h"

#include "settings/SettingsSnapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using halcyonite::FramePlan;
using halcyonite::PerformanceController;
using halcyonite::Theme;
using halcyonite::platform::PowerState;

namespace {

// A hand-driven monotonic clock and power supply.
struct Rig {
    double now = 5000.0;
    PowerState power;
    int powerReads = 0;
    PerformanceController controller{[this] {
                                         ++powerReads;
                                         return power;
                                     },
                                     [this] { return now; }};

    void advance(double seconds) { now += seconds; }
    // A step long enough for the score to land exactly on its target
    // (speed / 600, capped at 1), whichever way it moves.
    void settleActivityAt(float score)
    {
        advance(1.0);
        controller.noteActivity({600.0f * score, 0.0f});
    }
};

constexpr float f60 = 1.0f / 60.0f;
constexpr float f45 = 1.0f / 45.0f;

} // namespace

TEST(PerformanceController, PlansTheFrameFromThemePowerMotionAndActivity)
{
    struct Case {
        const char* what;
        Theme theme;
        double sinceLaunch;
        PowerState power;
        bool reduceMotion;
        float activity;
        FramePlan plan;
    };
    const PowerState mains{}, battery{true, false}, saver{false, true};
    const Case cases[] = {
        {"weather, warm-up and battery notwithstanding",
         Theme::weather,
         1,
         battery,
         true,
         0.0f,
         {f60, 1, 0.9f, 1.0f, 0.04f}},
        {"warm-up", Theme::contour, 7.9, battery, false, 0.0f, {f60, 1, 0.06f, 1.0f, 0.03f}},
        {"warm-up, math keeps its coarser grid", Theme::math, 0, mains, false, 0.0f, {f60, 1, 0.06f, 0.85f, 0.03f}},
        {"battery, helix", Theme::helix, 8, battery, false, 0.9f, {f60, 1, 0.1f, 0.78f, 0.05f}},
        {"battery, still pointer", Theme::contour, 8, battery, false, 0.0f, {f45, 2, 0.12f, 1.0f, 0.05f}},
        {"power saver, pointer just under 0.08", Theme::net, 60, saver, false, 0.079f, {f45, 2, 0.12f, 1.0f, 0.05f}},
        {"reduce motion, still pointer", Theme::smoke, 60, mains, true, 0.0f, {f45, 2, 0.12f, 1.0f, 0.05f}},
        {"battery, pointer moving", Theme::contour, 60, battery, false, 0.08f, {f60, 1, 0.08f, 1.0f, 0.05f}},
        {"mains, pointer resting", Theme::magnetic, 60, mains, false, 0.049f, {f60, 1, 0.1f, 1.0f, 0.04f}},
        {"mains, pointer moving", Theme::glyphs, 60, mains, false, 0.05f, {f60, 1, 0.07f, 1.0f, 0.04f}},
        {"mains, math resting", Theme::math, 60, mains, false, 0.0f, {f60, 1, 0.1f, 0.85f, 0.04f}},
        {"mains, helix moving", Theme::helix, 60, mains, false, 1.0f, {f60, 1, 0.07f, 0.85f, 0.04f}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.power = c.power;
        rig.settleActivityAt(c.activity);
        rig.now += c.sinceLaunch - 1.0; // settling took one second of the time since launch
        halcyonite::SettingsSnapshot snapshot;
        snapshot.theme = c.theme;
        snapshot.reduceMotionEnabled = c.reduceMotion;
        EXPECT_EQ(rig.controller.framePlan(snapshot), c.plan) << c.what;
    }
}

TEST(PerformanceController, PlanIntervalsAreTheNearestFloats)
{
    EXPECT_EQ(f60, 0.016666668f);
    EXPECT_EQ(f45, 0.022222223f);
}

TEST(PerformanceController, ActivityRisesFastAndDecaysSlowly)
{
    Rig rig;
    // At 60 updates a second a rising score closes a sixth of its gap.
    rig.advance(1.0 / 60.0);
    rig.controller.noteActivity({0.0f, 600.0f});
    EXPECT_NEAR(rig.controller.activityScore(), 1.0f / 6.0f, 1e-5f);
    // Decaying: 1.6 / 60 of the gap, about 2.7 %.
    const float before = rig.controller.activityScore();
    rig.advance(1.0 / 60.0);
    rig.controller.noteActivity({0.0f, 0.0f});
    EXPECT_NEAR(rig.controller.activityScore(), before * (1.0f - 1.6f / 60.0f), 1e-5f);
    // Speed is the length of the velocity: 360-480 is 600 points per second.
    rig.advance(10.0);
    rig.controller.noteActivity({360.0f, -480.0f});
    EXPECT_FLOAT_EQ(rig.controller.activityScore(), 1.0f);
    rig.controller.resetActivity();
    EXPECT_EQ(rig.controller.activityScore(), 0.0f);
}

TEST(PerformanceController, FirstActivityAfterALongPauseJumpsToItsTarget)
{
    Rig rig;
    rig.advance(30.0);
    rig.controller.noteActivity({5000.0f, 0.0f}); // beyond 600: the target is 1
    EXPECT_EQ(rig.controller.activityScore(), 1.0f);
    // Two notes at the same instant still move the score (elapsed counts as 1 ms).
    rig.controller.noteActivity({0.0f, 0.0f});
    EXPECT_NEAR(rig.controller.activityScore(), 1.0f - 0.0016f, 1e-6f);
}

TEST(PerformanceController, PowerIsReadAtMostEveryFiveSecondsAndNotInWeather)
{
    Rig rig;
    halcyonite::SettingsSnapshot contour;
    halcyonite::SettingsSnapshot weather;
    weather.theme = Theme::weather;

    rig.controller.framePlan(contour);
    EXPECT_EQ(rig.powerReads, 1);
    rig.advance(4.9);
    rig.controller.framePlan(contour);
    EXPECT_EQ(rig.powerReads, 1);

    // Weather never reads power, however long it runs.
    rig.advance(20.0);
    rig.controller.framePlan(weather);
    EXPECT_EQ(rig.powerReads, 1);

    // Unplugging while the weather showed: the first plan after it reads.
    rig.power.onBattery = true;
    rig.controller.framePlan(contour);
    EXPECT_EQ(rig.powerReads, 2);
    EXPECT_TRUE(rig.controller.isOnBattery());
    // Within five seconds the cached state stands.
    rig.power.onBattery = false;
    rig.advance(4.0);
    EXPECT_EQ(rig.controller.framePlan(contour).frameStride, 2);
    EXPECT_EQ(rig.powerReads, 2);
}

TEST(PerformanceController, CachedReaderNeverWaitsForTheSupply)
{
    halcyonite::platform::PowerSource source("/nonexistent", [] { return true; });
    const auto read = PerformanceController::cachedReader(source);
    EXPECT_EQ(read(), PowerState{}); // the cache before any reading
    // The request it made lands in the cache in the background.
    for (int i = 0; i < 5000 && !source.cachedState().lowPowerMode; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(read(), (PowerState{false, true}));
}
