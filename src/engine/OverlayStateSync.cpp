/*
 * Compares each snapshot with the state last pushed and turns a difference into a task for the
 * main thread. Video and ticker tasks read the snapshot they captured; garden tasks carry the full
 * state and a sequence number. The garden path decides under the lock in Shared whether to post
 * now or leave the state for a timer, and both routes end in applyGarden, which settles the order.
 * The previous states are compared and replaced without a lock, so the sync calls must come from
 * one thread.
 */
#include "engine/OverlayStateSync.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <utility>

namespace halcyonite {

// What queued work on the main thread needs; held weakly by that work.
struct OverlayStateSync::Shared {
    Appliers appliers;
    Clock clock;

    // The garden throttle, shared by the render thread (garden sync) and the
    // main thread (deferred and immediate applies).
    std::mutex lock;
    std::optional<GardenRuntimeState> pendingGardenState;
    std::uint64_t pendingGardenSequence = 0;
    bool gardenApplyScheduled = false;
    std::chrono::steady_clock::time_point lastGardenApply{};
    std::uint64_t lastAppliedGardenSequence = 0;

    // Main thread: shows the state unless a newer one was shown already.
    void applyGarden(const GardenRuntimeState& state, std::uint64_t sequence)
    {
        {
            const std::lock_guard guard(lock);
            // Sequences start at 1, so the first state passes the initial 0. If state 5 went at
            // once and a deferred 4 arrives afterwards, 4 <= 5 drops it.
            if (sequence <= lastAppliedGardenSequence)
                return;
            lastAppliedGardenSequence = sequence;
        }
        // Called after the lock is released, so a slow applier does not hold up the render thread
        // in syncGardenState.
        if (appliers.garden)
            appliers.garden(state.theme, state.garden, state.isEnabled);
    }

    // Main thread: the deferred half of the throttle.
    void applyPendingGardenState()
    {
        std::optional<GardenRuntimeState> state;
        std::uint64_t sequence = 0;
        {
            const std::lock_guard guard(lock);
            gardenApplyScheduled = false;
            if (!pendingGardenState)
                return; // an apply that went at once took over
            state = std::move(pendingGardenState);
            // Moving out of an optional leaves it engaged, so without the reset a later timer
            // would take the emptied state for a pending one.
            pendingGardenState.reset();
            sequence = pendingGardenSequence;
            lastGardenApply = clock();
        }
        // applyGarden locks the same non-recursive mutex, so this call has to stay outside the
        // block above.
        applyGarden(*state, sequence);
    }
};

OverlayStateSync::GardenVisualState OverlayStateSync::GardenVisualState::of(const GardenParameters& garden)
{
    return {garden.breezePower, garden.suppressPlantAnimations, garden.instances, garden.wateringCan};
}

OverlayStateSync::MainThread OverlayStateSync::qtMainThread()
{
    MainThread main;
    main.post = [](std::function<void()> task) { platform::runOnMain(std::move(task)); };
    main.postAfter = [](std::chrono::nanoseconds delay, std::function<void()> task) {
        // Rounded up so that the conversion does not cut the throttle interval short: 8.33 ms
        // becomes 9 ms, and a negative delay becomes 0.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, std::chrono::nanoseconds(0)));
        platform::runOnMain([ms, task = std::move(task)] {
            QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), task);
        });
    };
    return main;
}

OverlayStateSync::OverlayStateSync(Appliers appliers, MainThread mainThread, Clock clock)
    : shared_(std::make_shared<Shared>()),
      mainThread_(std::move(mainThread)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
    shared_->appliers = std::move(appliers);
    // Taken from clock_ because the parameter may have been moved from; both threads then measure
    // the throttle with the same clock.
    shared_->clock = clock_;
}

OverlayStateSync::~OverlayStateSync() = default;

void OverlayStateSync::sync(const SharedSettingsSnapshot& snapshot)
{
    if (!snapshot)
        return;
    syncVideoState(snapshot);
    syncTickerState(snapshot);
    syncGardenState(snapshot);
}

void OverlayStateSync::syncVideoState(const SharedSettingsSnapshot& snapshot)
{
    VideoRuntimeState state{snapshot->isEnabled, snapshot->theme, snapshot->video};
    // An empty optional equals no state, so the first snapshot is pushed even if it holds only
    // defaults.
    if (previousVideoState_ == state)
        return;
    previousVideoState_ = std::move(state);
    mainThread_.post([weak = std::weak_ptr(shared_), snapshot] {
        const auto shared = weak.lock();
        if (shared && shared->appliers.video)
            shared->appliers.video(snapshot->theme, snapshot->video, snapshot->isEnabled);
    });
}

void OverlayStateSync::syncTickerState(const SharedSettingsSnapshot& snapshot)
{
    TickerRuntimeState state{snapshot->isEnabled, snapshot->theme, snapshot->ticker, snapshot->reduceMotionEnabled};
    if (previousTickerState_ == state)
        return;
    previousTickerState_ = std::move(state);
    mainThread_.post([weak = std::weak_ptr(shared_), snapshot] {
        const auto shared = weak.lock();
        if (shared && shared->appliers.ticker)
            shared->appliers.ticker(snapshot->theme, snapshot->ticker, snapshot->isEnabled,
                                    snapshot->reduceMotionEnabled);
    });
}

void OverlayStateSync::syncGardenState(const SharedSettingsSnapshot& snapshot)
{
    GardenVisualRuntimeState visual{snapshot->isEnabled, snapshot->theme, GardenVisualState::of(snapshot->garden)};
    if (previousGardenVisualState_ == visual)
        return;
    const std::optional<GardenVisualRuntimeState> old = std::exchange(previousGardenVisualState_, std::move(visual));
    // Only the visible part is compared but the full parameters are sent, so a change to the rest
    // reaches the applier along with the next visible one.
    GardenRuntimeState full{snapshot->isEnabled, snapshot->theme, snapshot->garden};
    const std::uint64_t sequence = ++lastGardenSequence_;
    const auto now = clock_();
    const bool canToggled =
        old && old->garden.wateringCan.isVisible != previousGardenVisualState_->garden.wateringCan.isVisible;

    std::unique_lock guard(shared_->lock);
    if (!old || canToggled) {
        shared_->pendingGardenState.reset();
        shared_->gardenApplyScheduled = false;
        shared_->lastGardenApply = now;
        guard.unlock();
        postGardenApply(std::move(full), sequence);
        return;
    }

    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        snapshot->garden.suppressPlantAnimations ? suppressedGardenInterval : gardenInterval);
    // now was read before the lock was taken, so a deferred apply in between can make this
    // slightly negative, which counts as inside the interval.
    const auto sinceLast = now - shared_->lastGardenApply;
    if (sinceLast >= interval) {
        // Goes at once; whatever waited is older and must not follow it.
        shared_->lastGardenApply = now;
        shared_->pendingGardenState.reset();
        guard.unlock();
        postGardenApply(std::move(full), sequence);
        return;
    }

    shared_->pendingGardenState = std::move(full); // a newer change replaces the waiting one
    shared_->pendingGardenSequence = sequence;
    // The timer already set takes the state that is pending when it fires, so replacing the state
    // above is enough.
    if (shared_->gardenApplyScheduled)
        return;
    shared_->gardenApplyScheduled = true;
    guard.unlock();
    // With a 13.33 ms interval and 5 ms gone since the last apply, the state waits about 8.33 ms
    // more.
    const auto delay = std::max(interval - sinceLast, std::chrono::steady_clock::duration::zero());
    mainThread_.postAfter(std::chrono::duration_cast<std::chrono::nanoseconds>(delay), [weak = std::weak_ptr(shared_)] {
        if (const auto shared = weak.lock())
            shared->applyPendingGardenState();
    });
}

// Must be called without the throttle lock held: a post that ran its task at once would lock the
// mutex again in applyGarden.
void OverlayStateSync::postGardenApply(GardenRuntimeState state, std::uint64_t sequence)
{
    mainThread_.post([weak = std::weak_ptr(shared_), state = std::move(state), sequence] {
        if (const auto shared = weak.lock())
            shared->applyGarden(state, sequence);
    });
}

} // namespace halcyonite
