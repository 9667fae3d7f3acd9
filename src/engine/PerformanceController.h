#pragma once
// Decides, once per frame, what the engine may spend: the least time between
// rendered frames, whether only every second tick renders, how often the
// window list and a resting pointer are read (where no X events say when they
// change), and how fine the simulation
// grid is. It weighs the theme, the first seconds after launch, battery,
// power-saver and reduce-motion, and an activity score that follows the
// pointer's speed.
//
// Times are seconds on the monotonic clock, so a wall clock set backwards
// cannot stall the plan. Constructed on the main thread, afterwards used only
// on the render thread; no lock.

#include "engine/FramePlan.h"
#include "platform/PowerSource.h"
#include "settings/Theme.h"

#include <QVector2D>

#include <functional>
#include <limits>

namespace halcyonite {

struct SettingsSnapshot;

class PerformanceController {
public:
    using Clock = std::function<double()>;
    // The latest power reading; must not block (the render thread calls it).
    using PowerReader = std::function<platform::PowerState()>;

    static constexpr double never = -std::numeric_limits<double>::infinity();
    static constexpr double warmUpDuration = 8.0;       // s after construction
    static constexpr double powerRefreshInterval = 5.0; // s
    static constexpr float fullActivitySpeed = 600.0f;  // points per second
    static constexpr float risingRate = 10.0f;
    static constexpr float decayingRate = 1.6f;

    static double steadySeconds();
    // Reads the source's cache and asks it for a fresh reading for next time.
    static PowerReader cachedReader(platform::PowerSource& source);

    explicit PerformanceController(PowerReader readPower, Clock now = steadySeconds);

    // After every pointer sample (zero velocity where the theme ignores it).
    void noteActivity(QVector2D velocity);
    FramePlan framePlan(const SettingsSnapshot& snapshot);
    FramePlan framePlan(Theme theme, bool reduceMotionEnabled);
    // The battery flag of the last power refresh.
    bool isOnBattery() const { return cachedBatteryState_; }

    float activityScore() const { return activityScore_; }
    // A theme change or autopilot starts the score from rest.
    void resetActivity() { activityScore_ = 0.0f; }

    // Kept here for the frame loop, which reads and writes them.
    double lastWindowPollTime = never;
    double lastIdleCursorCheckTime = never;

private:
    Clock now_;
    PowerReader readPower_;
    float activityScore_ = 0.0f;
    double launchTime_;
    double lastActivityUpdate_;
    double lastPowerRefresh_ = never;
    bool cachedBatteryState_ = false;
    bool cachedLowPowerMode_ = false;
};

} // namespace halcyonite
