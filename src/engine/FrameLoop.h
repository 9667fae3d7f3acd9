#pragma once
// Turns each tick of the frame timer into at most one frame on the desktop.
//
// One frame, in order (render thread):
//    1. nothing while rendering is suspended (sleep, shutdown)
//    2. copy the latest settings snapshot
//    3. a new snapshot: bring the overlays in line with it
//    4. measure the tick's time step (1/240 s ... 0.125 s) and gather it
//    5. draw the preview, whatever follows
//    6. the frame-rate limit (see FrameLoopRateLimit)
//    7-8. take the gathered time; 9. ask the performance controller for a plan
//   10. autopilot just switched on: start the field over; the weather theme
//       gathers time up to the plan's frame interval first
//   11. a theme change starts the field and the activity score over
//   12-14. note the autopilot flag, forward the plan's grid scale, count
//   15. take the surfaces; none: stop
//   16-19. the wallpaper switched off: hide every window once, stop; switched
//       on again: let the per-display rules below show the right windows.
//       Switched off, no display, or none left to show: the host hears that
//       nothing is to be drawn (no first picture is coming)
//   20. read the window list at the plan's interval (or, where the window
//       stack's X events are followed, after each change they report): which
//       displays does the frontmost application cover
//   21-23. show or hide each display's window (switched off or covered:
//       hidden); no visible display: stop. The display contexts follow the
//       screen list's own change events (RandR, Qt), not the ticks
//   24. ticker at rest; no visible display's window can take a frame (each
//       holds both its drawables, or has yet to show the last frame): wait; autopilot; idle cursor (contour,
//       magnetic, glyphs, net rest under a still pointer, once the
//       activity score is low or the pointer has been still for a while:
//       see PointerSettling); the frame
//       interval; sample the cursor
//   25. the plan's frame stride
//   26-29. prepare the field for new surfaces, build the frame context and
//       render every visible display whose window can take it
//
// Only a frame a window took counts: the simulation clock, the frame-rate
// limit and the rest of a theme move with presented frames alone. A tick
// whose frame no window can take, or none took, hands its time on to the
// next frame.
//
// Each tick leaves the pace it wants next (pace()): every tick while it draws
// (or draws the preview); none while every shown window holds both its
// drawables (after each frame, until the window shows it and gives the
// older one back: the engine wakes the loop then); while nothing shows only
// as often as something has to be polled - the resting pointer at the plan's
// poll interval, the window list of covered displays twice a second - or not
// at all where X events say when the pointer or the window stack moved, and
// not at all while the wallpaper is switched off. The engine wakes the loop
// for new settings, displays, a preview, a drawable given back, the resting
// pointer's motion or (while every display is covered) a moved window.
//
// Times are seconds on a monotonic clock (injected; steady by default), so a
// wall clock stepped back never freezes the desktop. The frame interval of
// the plan is met within a quarter tick, so timer jitter around a 60 Hz tick
// does not drop every other frame. The loop's state is touched only on the
// render thread, one frame at a time.

#include "engine/CursorState.h"
#include "engine/FrameLoopHost.h"
#include "engine/FrameLoopTickSource.h"
#include "engine/FrameLoopRateLimit.h"
#include "engine/FramePlan.h"
#include "engine/PointerSettling.h"
#include "settings/Theme.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace halcyonite {

class InputCapture;
namespace gpu {
class DrawableLayer;
}
class PerformanceController;
class WindowGeometryTracker;

class FrameLoop {
public:
    using Clock = std::function<double()>;

    static constexpr float minimumStep = 1.0f / 240.0f;
    static constexpr float maximumStep = 0.125f;
    static constexpr float idleActivity = 0.015f;
    static constexpr double intervalTolerance = FrameLoopRateLimit::tickInterval / 4.0;
    static constexpr std::uint64_t unpreparedRevision = std::numeric_limits<std::uint64_t>::max();
    // How often a loop with nothing to draw looks again (covered displays,
    // a ticker at rest, no display yet), s.
    static constexpr double hiddenPollInterval = 0.5;

    FrameLoop(FrameLoopHost& host, PerformanceController& performance, InputCapture& input,
              WindowGeometryTracker& windows, Clock clock);

    void renderFrame();
    // What the last tick asks of the next ones.
    TickPace pace() const { return pace_; }

    // Sleep: frames return at once, the timing starts over at the resume.
    void pauseForSleep();
    // Resume: the timing starts over and frames run again.
    void resetFrameTiming();
    // The engine follows the window stack's X events and tells of each
    // change (noteWindowStackChanged); the window list is then read only
    // after a change, not at the plan's poll interval, and covered displays
    // do not poll at all. The first tick after reads it anyway.
    void setWindowStackFollowed(bool followed);
    // A window was mapped, unmapped, moved, restacked or made see-through:
    // the next tick reads the window list again; true when the loop waits
    // for that, every display covered (the caller wakes the ticks).
    bool noteWindowStackChanged();
    // The engine follows the pointer's X events (PointerMotionEvents): a
    // resting pointer is then not polled; the loop arms the events
    // (FrameLoopHost::armPointerMotion) and sleeps until they tell of a
    // motion (notePointerMoved).
    void setPointerMotionFollowed(bool followed);
    // The pointer moved; true when the loop sleeps waiting for that (the
    // caller wakes the ticks).
    bool notePointerMoved();
    // Shutdown: frames return at once from now on.
    void suspend() { renderSuspended_ = true; }
    bool isSuspended() const { return renderSuspended_; }

    // Read-outs for the engine and tests.
    std::int64_t frameCounter() const { return frameCounter_; }
    float simulationClock() const { return simulationClock_; }
    bool hasPresentedFrameForCurrentTheme() const { return hasPresentedFrameForCurrentTheme_; }
    const std::map<std::uint32_t, bool>& previousEffectiveVisible() const { return previousEffectiveVisible_; }
    const std::set<std::uint32_t>& occludedDisplays() const { return cachedOccludedDisplays_; }
    // The last tick found every shown window holding both its drawables.
    bool waitsForDrawable() const { return waitsForDrawable_; }

private:
    // What one tick has worked out so far.
    struct Tick {
        double now = 0.0;
        float frameDt = 0.0f; // the gathered time step
        float dtUsed = 0.0f;  // the step the frame simulates
        FramePlan plan;
        bool autoPilot = false;
    };

    void runTick();
    // The phases of a tick, in order; each false or null ends it.
    SharedSettingsSnapshot startTick(double now);
    bool admitTick(const SettingsSnapshot& settings, Tick& tick);
    void noteThemeAndPlan(const SettingsSnapshot& settings, const Tick& tick);
    bool settleDisplays(const SettingsSnapshot& settings, const DisplaySurfaceTable& table, const Tick& tick);
    void forgetDisplaysGone(const DisplaySurfaceTable& table);
    bool tickerPictureIsCurrent(const SettingsSnapshot& settings, const DisplaySurfaceTable& table) const;
    bool anyWindowTakesFrames(const DisplaySurfaceTable& table);
    void waitForDrawable(const Tick& tick);
    bool sampleInput(const SettingsSnapshot& settings, Tick& tick);
    bool readsRestingPointer(const Tick& tick);
    bool pointerAtRest(double now) const;
    bool skipsForStride(const Tick& tick);
    void present(const SharedSettingsSnapshot& snapshot, const DisplaySurfaceTable& table, const Tick& tick);
    void handOnTime(const Tick& tick);
    bool isShown(std::uint32_t displayID) const;

    void resetTiming(double now);
    bool gatherInterval(float frameDt, const FramePlan& plan, float& dtUsed);
    void applyGridScale(float scale);
    static bool isEnabledByToggles(const SettingsSnapshot& snapshot, std::uint32_t displayID);

    FrameLoopHost& host_;
    PerformanceController& performance_;
    InputCapture& input_;
    WindowGeometryTracker& windows_;
    Clock clock_;
    FrameLoopRateLimit rateLimit_;

    double previousFrameTime_;
    float simulationClock_ = 0.0f;
    float accumulatedFrameDelta_ = 0.0f;
    std::int64_t frameCounter_ = 0;
    float accumulator_ = 0.0f;
    std::uint64_t preparedSurfacesRevision_ = unpreparedRevision;
    bool wasGloballyEnabled_ = true;
    std::map<std::uint32_t, bool> previousEffectiveVisible_;
    // The layer each display had when it was last settled, and the table
    // revision that was looked at.
    std::map<std::uint32_t, std::weak_ptr<gpu::DrawableLayer>> settledLayers_;
    std::uint64_t settledSurfacesRevision_ = unpreparedRevision;
    float appliedGridScale_ = 1.0f;
    std::set<std::uint32_t> cachedOccludedDisplays_;
    bool previousAutoPilotEnabled_ = false;
    Theme previousTheme_ = Theme::contour;
    bool hasPresentedFrameForCurrentTheme_ = false;
    CursorState cachedCursor_;
    PointerSettling pointerSettling_;
    double lastCursorSample_ = -std::numeric_limits<double>::infinity();
    bool renderSuspended_ = false;
    SharedSettingsSnapshot syncedSnapshot_;
    TickPace pace_;
    bool previewWantsTicks_ = false;
    bool windowStackFollowed_ = false;
    bool windowStackMoved_ = false;    // since the last read of the window list
    bool waitsForWindowStack_ = false; // every display covered
    bool pointerMotionFollowed_ = false;
    bool pointerMoved_ = false;    // told since the events were last armed
    bool waitsForPointer_ = false; // resting under a still pointer, asleep
    bool waitsForDrawable_ = false;
};

} // namespace halcyonite
