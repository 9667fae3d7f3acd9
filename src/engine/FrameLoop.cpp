#include "engine/FrameLoop.h"

#include "engine/FrameContext.h"
#include "engine/InputCapture.h"
#include "engine/PerformanceController.h"
#include "engine/ThemeTraits.h"
#include "engine/WindowGeometryTracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace halcyonite {

FrameLoop::FrameLoop(FrameLoopHost& host, PerformanceController& performance, InputCapture& input,
                     WindowGeometryTracker& windows, Clock clock)
    : host_(host),
      performance_(performance),
      input_(input),
      windows_(windows),
      clock_(std::move(clock)),
      previousFrameTime_(clock_())
{}

void FrameLoop::renderFrame()
{
    // A tick that ends because nothing is to be drawn slows the pace; every
    // other end wants the next tick, and so does a preview being drawn.
    pace_ = TickPace::everyTick();
    previewWantsTicks_ = false;
    waitsForWindowStack_ = false;
    waitsForPointer_ = false;
    waitsForDrawable_ = false;
    runTick();
    if (previewWantsTicks_)
        pace_ = TickPace::everyTick();
}

void FrameLoop::runTick()
{
    Tick tick{clock_()};
    const SharedSettingsSnapshot snapshot = startTick(tick.now);
    if (!snapshot)
        return;
    const SettingsSnapshot& settings = *snapshot;
    if (!admitTick(settings, tick))
        return;
    noteThemeAndPlan(settings, tick);

    const DisplaySurfaceTable table = host_.surfaces();
    if (table.surfaces.empty()) {
        host_.noteNothingToShow();
        pace_ = TickPace::every(hiddenPollInterval);
        return;
    }
    if (!settleDisplays(settings, table, tick))
        return;
    if (tickerPictureIsCurrent(settings, table)) {
        accumulator_ = 0.0f;
        pace_ = TickPace::every(hiddenPollInterval);
        return;
    }
    if (!anyWindowTakesFrames(table)) {
        waitForDrawable(tick);
        return;
    }
    if (!sampleInput(settings, tick))
        return;
    if (skipsForStride(tick))
        return;
    present(snapshot, table, tick);
}

// Steps 1-5: the snapshot, the overlays, the tick's time step, the preview.
SharedSettingsSnapshot FrameLoop::startTick(double now)
{
    if (renderSuspended_) {
        previousFrameTime_ = now;
        return nullptr;
    }
    SharedSettingsSnapshot snapshot = host_.latestSnapshot();
    if (!snapshot)
        return nullptr;
    // The overlays follow the settings, so only a new snapshot can move them.
    if (snapshot != syncedSnapshot_) {
        host_.syncOverlays(snapshot);
        syncedSnapshot_ = snapshot;
    }

    const float dt = std::clamp(static_cast<float>(now - previousFrameTime_), minimumStep, maximumStep);
    previousFrameTime_ = now;
    accumulatedFrameDelta_ += dt;

    previewWantsTicks_ = host_.renderPreview(snapshot, dt);
    return snapshot;
}

// Steps 6-10: the frame-rate limit, the plan, the autopilot's fresh start
// and the weather's own frame interval.
bool FrameLoop::admitTick(const SettingsSnapshot& settings, Tick& tick)
{
    if (!rateLimit_.admits(settings.frameRateLimit, tick.now))
        return false;

    tick.frameDt = std::clamp(accumulatedFrameDelta_, minimumStep, maximumStep);
    accumulatedFrameDelta_ = 0.0f;
    tick.plan = performance_.framePlan(settings);
    tick.dtUsed = tick.frameDt;
    tick.autoPilot = settings.autoPilotEnabled;
    if (tick.autoPilot) {
        if (!previousAutoPilotEnabled_) {
            host_.resetSharedField();
            cachedCursor_ = CursorState::zero();
            performance_.resetActivity();
            accumulator_ = 0.0f;
        }
    } else if (themeTraits(settings.theme).pacesItself) {
        if (!gatherInterval(tick.frameDt, tick.plan, tick.dtUsed))
            return false;
    }
    return true;
}

// Steps 11-14.
void FrameLoop::noteThemeAndPlan(const SettingsSnapshot& settings, const Tick& tick)
{
    if (settings.theme != previousTheme_) {
        host_.resetSharedField();
        performance_.resetActivity();
        previousTheme_ = settings.theme;
        accumulator_ = 0.0f;
        hasPresentedFrameForCurrentTheme_ = false;
    }
    previousAutoPilotEnabled_ = tick.autoPilot;
    applyGridScale(tick.plan.gridScale);
    ++frameCounter_;
}

// Steps 16-23: the wallpaper switch, the covered displays and each display's
// window shown or hidden. False when no display is left to draw.
bool FrameLoop::settleDisplays(const SettingsSnapshot& settings, const DisplaySurfaceTable& table, const Tick& tick)
{
    std::vector<DisplayContext> contexts;
    bool anyEnabled = false;
    for (const DisplaySurface& surface : table.surfaces) {
        contexts.push_back(surface.context);
        anyEnabled = anyEnabled || isEnabledByToggles(settings, surface.context.id);
    }

    if (!settings.isEnabled) {
        host_.noteNothingToShow();
        if (wasGloballyEnabled_) {
            host_.setAllWindowsVisible(false);
            wasGloballyEnabled_ = false;
        }
        preparedSurfacesRevision_ = unpreparedRevision;
        accumulator_ = 0.0f;
        // Only new settings (or a preview) can change anything now.
        pace_ = TickPace::asleep();
        return false;
    }
    if (!wasGloballyEnabled_) {
        // Switched on again: every display is decided afresh below, so a
        // display switched off or covered stays hidden instead of showing the
        // picture it had when the wallpaper was switched off. The covering
        // windows are read again at once.
        wasGloballyEnabled_ = true;
        previousEffectiveVisible_.clear();
        performance_.lastWindowPollTime = PerformanceController::never;
    }

    // Where the stack's events are followed they say when the list can have
    // changed; a poll would only read the same list again.
    const bool pollDue =
        tick.now - performance_.lastWindowPollTime >= static_cast<double>(tick.plan.windowPollInterval);
    const bool readDue = windowStackFollowed_
        ? windowStackMoved_ || performance_.lastWindowPollTime == PerformanceController::never
        : pollDue;
    if (!anyEnabled) {
        cachedOccludedDisplays_.clear();
    } else if (readDue) {
        performance_.lastWindowPollTime = tick.now;
        windowStackMoved_ = false;
        cachedOccludedDisplays_ = windows_.coveredDisplayIDs(contexts);
    }

    forgetDisplaysGone(table);
    std::vector<VisibilityChange> changes;
    int visibleCount = 0;
    for (const DisplaySurface& surface : table.surfaces) {
        const std::uint32_t id = surface.context.id;
        const bool visible = isEnabledByToggles(settings, id) && !cachedOccludedDisplays_.contains(id);
        // A display without an entry (the first frame, or the first after a
        // resume) is always settled, hidden as well as shown: its window may
        // be on screen from before.
        const auto previous = previousEffectiveVisible_.find(id);
        if (previous == previousEffectiveVisible_.end() || previous->second != visible) {
            changes.push_back({id, visible});
            // A hidden window lets its picture go (it must not come back
            // with an old one): shown again, it needs a frame even from a
            // theme at rest.
            if (visible)
                hasPresentedFrameForCurrentTheme_ = false;
        }
        previousEffectiveVisible_[id] = visible;
        visibleCount += visible ? 1 : 0;
    }
    if (!changes.empty())
        host_.applyVisibilityChanges(std::move(changes));
    if (visibleCount == 0) {
        host_.noteNothingToShow();
        accumulator_ = 0.0f;
        // Covered displays come back when the covering window goes, which
        // only the window list tells: where the stack's events are followed
        // they say when to read it, and nothing need tick till then.
        // Displays switched off wait for new settings.
        const bool polls = anyEnabled && !windowStackFollowed_;
        pace_ = polls ? TickPace::every(std::max(hiddenPollInterval, double(tick.plan.windowPollInterval)))
                      : TickPace::asleep();
        waitsForWindowStack_ = anyEnabled;
        return false;
    }
    return true;
}

// A display that went away leaves nothing behind, and one whose surface was
// made anew (unplugged and plugged back, even between two ticks) is settled
// like a new one: its new window is made hidden, so a remembered "shown"
// would keep it dark for good.
void FrameLoop::forgetDisplaysGone(const DisplaySurfaceTable& table)
{
    if (table.revision == settledSurfacesRevision_)
        return;
    settledSurfacesRevision_ = table.revision;
    std::map<std::uint32_t, std::weak_ptr<gpu::DrawableLayer>> layers;
    for (const DisplaySurface& surface : table.surfaces) {
        const std::uint32_t id = surface.context.id;
        const auto known = settledLayers_.find(id);
        if (known == settledLayers_.end() || known->second.lock() != surface.layer)
            previousEffectiveVisible_.erase(id);
        layers.emplace(id, surface.layer);
    }
    std::erase_if(previousEffectiveVisible_, [&layers](const auto& entry) { return !layers.contains(entry.first); });
    settledLayers_ = std::move(layers);
}

// The ticker's picture changes only with its surfaces: once drawn, it rests.
bool FrameLoop::tickerPictureIsCurrent(const SettingsSnapshot& settings, const DisplaySurfaceTable& table) const
{
    return themeTraits(settings.theme).restsOnceDrawn && hasPresentedFrameForCurrentTheme_
        && preparedSurfacesRevision_ == table.revision;
}

// Step 24: the autopilot, the resting cursor, the frame interval and the
// cursor sample. False when this tick draws nothing.
bool FrameLoop::sampleInput(const SettingsSnapshot& settings, Tick& tick)
{
    if (tick.autoPilot) {
        performance_.resetActivity();
        return true;
    }
    const ThemeTraits& traits = themeTraits(settings.theme);
    if (hasPresentedFrameForCurrentTheme_ && traits.throttlesIdleCursor && pointerAtRest(tick.now)) {
        if (!readsRestingPointer(tick))
            return false;
        performance_.lastIdleCursorCheckTime = tick.now;
        // One 60 Hz tick's step, as when the timer ticked all through the
        // rest: a slower pace must not make a waking pointer seem slower.
        cachedCursor_ = input_.sampleCursor(static_cast<float>(FrameLoopRateLimit::tickInterval));
        lastCursorSample_ = tick.now;
        pointerSettling_.noteSample(cachedCursor_.globalPosition, tick.now);
        performance_.noteActivity(cachedCursor_.velocity);
        if (pointerAtRest(tick.now)) {
            // Where the events are followed, the next tick arms them and
            // sleeps.
            pace_ = pointerMotionFollowed_ ? TickPace::everyTick() : TickPace::every(tick.plan.idleCursorPollInterval);
            return false;
        }
    }
    if (!traits.pacesItself && !gatherInterval(tick.frameDt, tick.plan, tick.dtUsed))
        return false;
    if (traits.pacesItself) {
        cachedCursor_ = CursorState::zero();
        performance_.noteActivity({});
    } else {
        // The filters follow the clock, not the step: at a few frames a
        // second each frame simulates at most two 60 Hz steps, and filters
        // closing that little a frame would keep a still pointer's picture
        // moving for tens of seconds.
        const double sinceLastSample = tick.now - lastCursorSample_;
        cachedCursor_ = input_.sampleCursor(
            tick.dtUsed, std::isfinite(sinceLastSample) ? static_cast<float>(sinceLastSample) : tick.dtUsed);
        lastCursorSample_ = tick.now;
        pointerSettling_.noteSample(cachedCursor_.globalPosition, tick.now);
        performance_.noteActivity(cachedCursor_.velocity);
    }
    return true;
}

// A theme that rests under a still pointer rests once the activity score
// has fallen, or the pointer has been still long enough, whichever comes
// first: the score falls with the filtered speed, which a few frames a
// second would take many seconds to bring down.
bool FrameLoop::pointerAtRest(double now) const
{
    return performance_.activityScore() < idleActivity || pointerSettling_.settled(now);
}

// Whether this tick reads the resting pointer. Where its X events are
// followed, only once they told of a motion: until then nothing ticks, and
// nothing polls. Elsewhere at the plan's idle poll interval, between whose
// polls the timer need not tick.
bool FrameLoop::readsRestingPointer(const Tick& tick)
{
    if (!pointerMotionFollowed_) {
        const float interval = tick.plan.idleCursorPollInterval;
        if (tick.now - performance_.lastIdleCursorCheckTime < static_cast<double>(interval)) {
            pace_ = TickPace::every(interval);
            return false;
        }
        return true;
    }
    if (std::exchange(pointerMoved_, false))
        return true;
    host_.armPointerMotion();
    // A motion between the last sample and the arming sends no event.
    if (input_.movedSinceLastSample())
        return true;
    pace_ = TickPace::asleep();
    waitsForPointer_ = true;
    return false;
}

// Whether some shown display's window has a drawable free for a frame.
bool FrameLoop::anyWindowTakesFrames(const DisplaySurfaceTable& table)
{
    for (const DisplaySurface& surface : table.surfaces)
        if (isShown(surface.context.id) && host_.hasFreeDrawable(surface))
            return true;
    return false;
}

// Every shown window holds the frame it shows and the one it has yet to
// show: a frame drawn now would find no drawable. Nothing ticks until a
// window gives one back (the engine wakes the loop), and the tick's time goes
// to that frame.
void FrameLoop::waitForDrawable(const Tick& tick)
{
    handOnTime(tick);
    pace_ = TickPace::asleep();
    waitsForDrawable_ = true;
}

// A frame not drawn hands its time on to the next one.
void FrameLoop::handOnTime(const Tick& tick)
{
    accumulatedFrameDelta_ = std::min(accumulatedFrameDelta_ + tick.dtUsed, maximumStep);
}

bool FrameLoop::isShown(std::uint32_t displayID) const
{
    const auto visible = previousEffectiveVisible_.find(displayID);
    return visible == previousEffectiveVisible_.end() || visible->second;
}

// Step 25: a tick the plan's stride skips carries its time into the next.
bool FrameLoop::skipsForStride(const Tick& tick)
{
    if (tick.plan.frameStride < 2 || frameCounter_ % tick.plan.frameStride == 0)
        return false;
    accumulatedFrameDelta_ = std::min(accumulatedFrameDelta_ + tick.frameDt, maximumStep);
    return true;
}

// Steps 26-29.
void FrameLoop::present(const SharedSettingsSnapshot& snapshot, const DisplaySurfaceTable& table, const Tick& tick)
{
    const SettingsSnapshot& settings = *snapshot;
    if (preparedSurfacesRevision_ != table.revision) {
        host_.prepareSharedField(table.surfaces);
        preparedSurfacesRevision_ = table.revision;
    }

    FrameContext frame;
    frame.dt = tick.dtUsed;
    frame.time = simulationClock_ + tick.dtUsed;
    frame.cursor = tick.autoPilot || themeTraits(settings.theme).ignoresCursor ? CursorState::zero() : cachedCursor_;
    frame.settings = snapshot;

    bool presented = false;
    for (const DisplaySurface& surface : table.surfaces) {
        // A window still holding both its drawables gets the next frame.
        if (!isShown(surface.context.id) || !host_.hasFreeDrawable(surface))
            continue;
        presented = host_.renderDisplay(surface, frame) || presented;
    }
    // Only a frame a window took counts: a resting theme (a still pointer,
    // the ticker) draws nothing more once it has one, so a skipped first
    // frame would leave the old theme on the desktop; and a frame no window
    // took must not move the simulation on, nor use up the frame-rate
    // limit's turn.
    if (!presented) {
        handOnTime(tick);
        return;
    }
    hasPresentedFrameForCurrentTheme_ = true;
    pointerSettling_.noteFrameDrawn(tick.now);
    simulationClock_ += tick.dtUsed;
    rateLimit_.notePresented(settings.frameRateLimit, tick.now);
    // Each window now holds the frame it shows and the one just drawn until
    // it shows that: the next tick would find no drawable.
    if (!anyWindowTakesFrames(table)) {
        pace_ = TickPace::asleep();
        waitsForDrawable_ = true;
    }
}

void FrameLoop::setWindowStackFollowed(bool followed)
{
    windowStackFollowed_ = followed;
    // What moved before the events were followed is read at the next tick.
    windowStackMoved_ = true;
}

bool FrameLoop::noteWindowStackChanged()
{
    windowStackMoved_ = true;
    return waitsForWindowStack_;
}

void FrameLoop::setPointerMotionFollowed(bool followed)
{
    pointerMotionFollowed_ = followed;
}

bool FrameLoop::notePointerMoved()
{
    pointerMoved_ = true;
    return waitsForPointer_;
}

bool FrameLoop::gatherInterval(float frameDt, const FramePlan& plan, float& dtUsed)
{
    accumulator_ += frameDt;
    // Within a quarter tick counts as reached: a tick a little early must not
    // wait for the next one.
    if (static_cast<double>(accumulator_) + intervalTolerance < static_cast<double>(plan.frameInterval))
        return false;
    dtUsed = std::min(accumulator_, 2.0f * plan.frameInterval);
    accumulator_ = 0.0f;
    return true;
}

void FrameLoop::applyGridScale(float scale)
{
    if (std::abs(scale - appliedGridScale_) < 0.01f)
        return;
    appliedGridScale_ = scale;
    host_.applyGridScale(scale);
}

void FrameLoop::resetTiming(double now)
{
    previousFrameTime_ = now;
    rateLimit_.reset();
    hasPresentedFrameForCurrentTheme_ = false;
    accumulatedFrameDelta_ = 0.0f;
    frameCounter_ = 0;
    accumulator_ = 0.0f;
    // The covering windows are forgotten, so they are read again on the next
    // frame: until then a covered display would count as uncovered and show.
    cachedOccludedDisplays_.clear();
    performance_.lastWindowPollTime = PerformanceController::never;
    previousEffectiveVisible_.clear();
}

void FrameLoop::pauseForSleep()
{
    renderSuspended_ = true;
    resetTiming(clock_());
}

void FrameLoop::resetFrameTiming()
{
    resetTiming(clock_());
    renderSuspended_ = false;
}

bool FrameLoop::isEnabledByToggles(const SettingsSnapshot& snapshot, std::uint32_t displayID)
{
    const auto found = snapshot.displayEnabled.find(displayID);
    return found == snapshot.displayEnabled.end() || found->second;
}

} // namespace halcyonite
