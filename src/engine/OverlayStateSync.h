#pragma once
// Keeps the video, ticker and garden overlays in step with the settings.
//
// The overlays are not drawn by the GPU frame: they are layers and web views
// on every desktop window. Once per frame, on the render thread, sync() looks
// at the frame's snapshot and, for each overlay whose settings changed since
// they were last pushed, queues the new state for the main thread, where the
// appliers (the display manager's video, ticker and garden operations) show
// it. Nothing is queued while a state is unchanged, so each distinct state is
// shown once.
//
// Video and ticker changes go at once. Garden changes are rate-limited to one
// apply every 1/75 s (1/120 s while plant animations are suppressed): a
// change inside the interval waits, a newer change replaces the waiting one,
// and one deferred apply delivers the last of a burst. Showing or hiding the
// watering can goes at once. What the garden overlay does not show (growth
// rate, vase colour of new plants, the selected plant) pushes nothing.
//
// The newest garden state always wins: every state carries its place in the
// order the render thread saw them, the main thread never applies a state
// older than one it already applied, and an apply that goes at once makes a
// waiting older state obsolete. The throttle's fields are shared between the
// two threads under one lock.
//
// Queued work holds the sync weakly: once it is destroyed, work still queued
// does nothing.

#include "settings/Theme.h"
#include "settings/GardenParameters.h"
#include "settings/SettingsSnapshot.h"
#include "settings/TickerParameters.h"
#include "settings/VideoBackgroundParameters.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halcyonite {

class OverlayStateSync {
public:
    struct VideoRuntimeState {
        bool isEnabled = true;
        Theme theme = Theme::contour;
        VideoBackgroundParameters video;
        friend bool operator==(const VideoRuntimeState&, const VideoRuntimeState&) = default;
    };

    struct TickerRuntimeState {
        bool isEnabled = true;
        Theme theme = Theme::contour;
        TickerParameters ticker;
        bool reduceMotionEnabled = false;
        friend bool operator==(const TickerRuntimeState&, const TickerRuntimeState&) = default;
    };

    struct GardenRuntimeState {
        bool isEnabled = true;
        Theme theme = Theme::contour;
        GardenParameters garden;
        friend bool operator==(const GardenRuntimeState&, const GardenRuntimeState&) = default;
    };

    // The part of the garden its overlay shows.
    struct GardenVisualState {
        float breezePower = 0.0f;
        bool suppressPlantAnimations = false;
        std::vector<GardenInstance> instances;
        GardenWateringCan wateringCan;

        static GardenVisualState of(const GardenParameters& garden);
        friend bool operator==(const GardenVisualState&, const GardenVisualState&) = default;
    };

    struct GardenVisualRuntimeState {
        bool isEnabled = true;
        Theme theme = Theme::contour;
        GardenVisualState garden;
        friend bool operator==(const GardenVisualRuntimeState&, const GardenVisualRuntimeState&) = default;
    };

    // What shows a state; each is called on the main thread only. None: the
    // state is dropped.
    struct Appliers {
        std::function<void(Theme theme, const VideoBackgroundParameters& video, bool isEnabled)> video;
        std::function<void(Theme theme, const TickerParameters& ticker, bool isEnabled, bool reduceMotion)> ticker;
        std::function<void(Theme theme, const GardenParameters& garden, bool isEnabled)> garden;
    };

    // How work reaches the main thread: queued now, or after a delay.
    struct MainThread {
        std::function<void(std::function<void()>)> post;
        std::function<void(std::chrono::nanoseconds, std::function<void()>)> postAfter;
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::duration<double> gardenInterval{1.0 / 75.0};
    static constexpr std::chrono::duration<double> suppressedGardenInterval{1.0 / 120.0};

    // The application's main thread (Qt's GUI thread).
    static MainThread qtMainThread();

    // clock: the monotonic clock unless a test gives its own.
    explicit OverlayStateSync(Appliers appliers, MainThread mainThread = qtMainThread(), Clock clock = {});
    ~OverlayStateSync();
    OverlayStateSync(const OverlayStateSync&) = delete;
    OverlayStateSync& operator=(const OverlayStateSync&) = delete;

    // The render thread's call, once per frame: all three overlays.
    void sync(const SharedSettingsSnapshot& snapshot);

    void syncVideoState(const SharedSettingsSnapshot& snapshot);
    void syncTickerState(const SharedSettingsSnapshot& snapshot);
    void syncGardenState(const SharedSettingsSnapshot& snapshot);

private:
    struct Shared;

    void postGardenApply(GardenRuntimeState state, std::uint64_t sequence);

    std::shared_ptr<Shared> shared_;
    MainThread mainThread_;
    Clock clock_;
    // Render thread only.
    std::optional<VideoRuntimeState> previousVideoState_;
    std::optional<TickerRuntimeState> previousTickerState_;
    std::optional<GardenVisualRuntimeState> previousGardenVisualState_;
    std::uint64_t lastGardenSequence_ = 0;
};

} // namespace halcyonite
