/*
 * Eases an activity score towards the pointer's speed and picks one row of a fixed table from that
 * score, the theme, the power state and the time since construction. noteActivity moves the score
 * and framePlan only reads it, so a plan reflects the samples noted before it. The power state is
 * cached between refreshes, so the plans in between make no power query.
 */
#include "engine/PerformanceController.h"
#include "engine/ThemeTraits.h"

#include "settings/SettingsSnapshot.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace halcyonite {

namespace {

constexpr float fps60 = 1.0f / 60.0f;
constexpr float fps45 = 1.0f / 45.0f;

// The plans, one per situation: frame interval, stride, window poll, grid
// scale, idle pointer poll. Rows without a grid scale of their own take the
// theme's.
struct PlanRow {
    FramePlan plan;
    bool themeGrid = false;

    FramePlan forGrid(float themeGridScale) const
    {
        FramePlan result = plan;
        if (themeGrid)
            result.gridScale = themeGridScale;
        return result;
    }
};

constexpr FramePlan weatherPlan{fps60, 1, 0.9f, 1.0f, 0.04f};
constexpr PlanRow warmUp{{fps60, 1, 0.06f, 1.0f, 0.03f}, true};
constexpr PlanRow constrainedFineGrid{{fps60, 1, 0.1f, 0.78f, 0.05f}};
constexpr PlanRow constrainedIdle{{fps45, 2, 0.12f, 1.0f, 0.05f}};
constexpr PlanRow constrainedActive{{fps60, 1, 0.08f, 1.0f, 0.05f}};
constexpr PlanRow idle{{fps60, 1, 0.1f, 1.0f, 0.04f}, true};
constexpr PlanRow active{{fps60, 1, 0.07f, 1.0f, 0.04f}, true};

constexpr float constrainedIdleActivity = 0.08f;
constexpr float idleActivity = 0.05f;

} // namespace

double PerformanceController::steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PerformanceController::PowerReader PerformanceController::cachedReader(platform::PowerSource& source)
{
    // Returns the cached state and then asks for a refresh, so what is asked for now shows at a
    // later call. The source is held by reference and must outlive the reader.
    return [&source] {
        const platform::PowerState state = source.cachedState();
        source.refreshInBackground();
        return state;
    };
}

PerformanceController::PerformanceController(PowerReader readPower, Clock now)
    : now_(std::move(now)), readPower_(std::move(readPower)), launchTime_(now_()), lastActivityUpdate_(launchTime_)
{}

void PerformanceController::noteActivity(QVector2D velocity)
{
    const double now = now_();
    const float elapsed = std::max(float(now - lastActivityUpdate_), 0.001f);
    lastActivityUpdate_ = now;
    const float target = std::min(velocity.length() / fullActivitySpeed, 1.0f);
    const float rate = activityScore_ < target ? risingRate : decayingRate;
    // At 300 points per second the target is 0.5; from 0, a 0.016 s step at rate 10 covers 0.16 of
    // the gap and gives 0.08. The cap at 1 stops a long pause between samples from overshooting
    // the target.
    activityScore_ += (target - activityScore_) * std::min(elapsed * rate, 1.0f);
}

FramePlan PerformanceController::framePlan(const SettingsSnapshot& snapshot)
{
    return framePlan(snapshot.theme, snapshot.reduceMotionEnabled);
}

FramePlan PerformanceController::framePlan(Theme theme, bool reduceMotionEnabled)
{
    const double now = now_();
    const ThemeTraits& traits = themeTraits(theme);
    const float themeGrid = traits.fineGrid ? 0.85f : 1.0f;
    // A theme that paces itself plans the same way on any power; its own
    // frame pacing is the economy, so the power state is not even read.
    if (traits.pacesItself)
        return weatherPlan;

    // lastPowerRefresh_ starts at minus infinity, so the first plan to get this far reads the
    // power whatever the clock says.
    if (now - lastPowerRefresh_ >= powerRefreshInterval) {
        lastPowerRefresh_ = now;
        const platform::PowerState power = readPower_ ? readPower_() : platform::PowerState{};
        cachedLowPowerMode_ = power.lowPowerMode;
        cachedBatteryState_ = power.onBattery;
    }
    const bool constrained = cachedBatteryState_ || cachedLowPowerMode_ || reduceMotionEnabled;

    // The order decides: warm-up wins even on battery, and a constrained fine grid ignores
    // activity. A score of 0.06 is active when unconstrained but idle when constrained, as it lies
    // between the two limits.
    const PlanRow& row = now - launchTime_ < warmUpDuration ? warmUp
        : constrained && traits.fineGrid                    ? constrainedFineGrid
        : constrained ? (activityScore_ < constrainedIdleActivity ? constrainedIdle : constrainedActive)
        : activityScore_ < idleActivity ? idle
                                        : active;
    return row.forGrid(themeGrid);
}

} // namespace halcyonite
