#pragma once
// The desktop side of the engine: one BackgroundDisplayWindow per screen, the
// DisplayContext of every display, and the tables the render thread reads.
//
//   main thread    follows the screen list (rebuild on every change: windows
//                  moved and resized in place, new screens get new hidden
//                  windows, windows of vanished screens are closed) and the
//                  workspace (a change of workspace refreshes the contexts
//                  and shows the windows meant to be shown again); shows and
//                  hides windows; keeps the last overlay states and applies
//                  them again after every rebuild.
//   any thread     snapshot() - the surfaces and their revision, taken
//                  together under one lock; requestContextRefresh() - folded
//                  into one refresh on the main thread; captureSurfaceImage().
//
// The video background (VideoBackground) lives here: one player for every
// window, paused while the windows are hidden for sleep and released at
// teardown.
//
// The lock guards only the snapshots, the wanted visibility per display, the
// revision and the pending-refresh flag; it is never held while a window is
// touched. Windows are made hidden; the frame loop decides what is shown.

#include "engine/DisplayOverlayStates.h"
#include "engine/DisplaySurface.h"
#include "engine/VideoBackground.h"
#include "platform/ScreenDescription.h"
#include "render/DisplayContext.h"

#include <QImage>
#include <QObject>
#include <QPointF>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace halcyonite {

namespace gpu {
class DrawableLayer;
}
namespace platform {
class ScreenList;
class SessionEvents;
} // namespace platform
class BackgroundDisplayWindow;
class VideoFrameFeed;

class DisplayManager : public QObject {
    Q_OBJECT

public:
    // Makes the drawable layer of a new display (the renderer's device does).
    using LayerFactory = std::function<std::shared_ptr<gpu::DrawableLayer>()>;

    using SurfaceTable = DisplaySurfaceTable;

    // Called on the main thread with every video, ticker and garden state
    // once it is recorded and shown on every window, and again after every
    // rebuild. None: nothing more happens.
    struct OverlayHooks {
        std::function<void(const DisplayOverlayStates&)> video;
        std::function<void(const DisplayOverlayStates&)> ticker;
        std::function<void(const DisplayOverlayStates&)> garden;
    };

    static constexpr float initialGridScaleFactor = 0.7f;
    static constexpr double contextRefreshInterval = 0.18; // s

    // workspace: whose space changes to follow (none: none).
    DisplayManager(LayerFactory makeLayer, std::shared_ptr<platform::ScreenList> screens,
                   platform::SessionEvents* workspace = nullptr, QObject* parent = nullptr);
    ~DisplayManager() override;

    // Builds the windows and follows screen and workspace changes from now
    // on; `surfacesChanged` runs after each change has been taken in.
    void observeScreenChanges(std::function<void()> surfacesChanged);

    // Matches the windows to the screens. Forced: every window is closed
    // and replaced by a new hidden one, the wanted visibility of displays
    // that remain is kept (the caller shows them again).
    void rebuildSurfaces(bool force);
    // Recomputes every context; unless forced, at most once per 0.18 s.
    void refreshDisplayContexts(bool force);
    // Any thread; off the main thread at most one refresh waits at a time.
    void requestContextRefresh(bool force);

    void reshowVisibleWindows();
    void setAllWindowsVisible(bool visible);
    void setWindowVisible(bool visible, std::uint32_t displayID);
    // Every window out and the video paused (sleep); the wanted visibility
    // is kept for the resume, whose rebuild plays the video again.
    void hideAllWindows();
    // Empties the tables, hides every window and releases the video player
    // for good (shutdown).
    void teardown();

    // The display's window as it looks now; none without such a display or
    // when the window cannot be read. Any thread (waits for the main thread).
    std::optional<QImage> captureSurfaceImage(std::uint32_t displayID);

    // --- Snapshots, any thread ---
    SurfaceTable snapshot() const;
    std::vector<std::uint32_t> displayIDSnapshot() const;
    std::vector<DisplayContext> displayContextSnapshot() const;
    std::optional<bool> desiredWindowVisibility(std::uint32_t displayID) const;
    // A display's top-left corner in the cursor's space (origin at the
    // primary display's top-left, y down); (0, 0) for an unknown display.
    QPointF displayOrigin(std::uint32_t displayID) const;

    // --- Main thread ---
    // Whether any desktop window has shown a frame of the engine yet.
    bool hasShownPicture() const { return pictureShown_; }
    // The frame loop found nothing to draw before any picture was shown (the
    // wallpaper switched off, no screen, every display switched off or
    // covered): no first picture is on its way for now. Said once, and only
    // while no picture has been shown.
    void noteNothingToShow();
    bool hasNothingToShow() const { return nothingToShow_; }
    float gridScaleFactor() const { return gridScaleFactor_; }
    // The engine keeps it within 0.25 ... 1.0 and rebuilds after it.
    void setGridScaleFactor(float factor) { gridScaleFactor_ = factor; }
    BackgroundDisplayWindow* window(std::uint32_t displayID) const;
    std::vector<BackgroundDisplayWindow*> windows() const;

    // Overlays: record the state, show it on every window (video, ticker,
    // garden), then pass it to the hooks.
    void applyVideoSettings(Theme theme, const VideoBackgroundParameters& video, bool isEnabled);
    void syncTickerOverlays(Theme theme, const TickerParameters& ticker, bool isEnabled, bool reduceMotionEnabled);
    void syncGardenOverlays(Theme theme, const GardenParameters& garden, bool isEnabled);
    const DisplayOverlayStates& overlayStates() const { return overlayStates_; }
    OverlayHooks& overlayHooks() { return overlayHooks_; }
    const VideoBackground& videoBackground() const { return *video_; }
    VideoFrameFeed& videoFrames() const { return *videoFrames_; }

    // The rules on plain data.
    static DisplayContext makeDisplayContext(const platform::ScreenDescription& screen, float gridScaleFactor);
    static GridSize gridSize(const QSizeF& frameSize, float gridScaleFactor);
    static EdgeInsets safeInsets(const QRectF& frame, const QRectF& visibleFrame);

signals:
    // Once in the manager's life: the first frame of the engine a desktop
    // window has shown.
    void firstPictureShown();
    // Once in the manager's life, and only before firstPictureShown: see
    // noteNothingToShow.
    void nothingToShow();
    // Why the wanted movie does not play changed (videoBackground().problem()).
    void videoProblemChanged();

private:
    struct Entry;

    std::vector<platform::ScreenDescription> usableScreens() const;
    void publish(std::uint64_t* revisionOut = nullptr);
    void reapplyOverlays();
    Entry* find(std::uint32_t displayID);
    static void orderIn(BackgroundDisplayWindow& window);
    static void orderOut(BackgroundDisplayWindow& window);

    LayerFactory makeLayer_;
    std::shared_ptr<platform::ScreenList> screens_;
    platform::SessionEvents* workspace_;
    std::vector<Entry> entries_; // main thread only
    float gridScaleFactor_ = initialGridScaleFactor;
    // Read by the render thread too, to ask for a refresh only when one is due.
    std::atomic<double> lastContextRefresh_{-1.0e300};
    bool observing_ = false;
    bool pictureShown_ = false;
    bool nothingToShow_ = false;

    mutable std::mutex surfacesLock_;
    SurfaceTable table_;
    std::vector<DisplayContext> contextSnapshot_;
    std::vector<std::uint32_t> displayIDSnapshot_;
    std::map<std::uint32_t, bool> desiredWindowVisibility_;
    double primaryHeight_ = 0.0;
    bool contextRefreshQueued_ = false;

    DisplayOverlayStates overlayStates_;
    OverlayHooks overlayHooks_;
    // The feed outlives the player that writes into it.
    std::unique_ptr<VideoFrameFeed> videoFrames_;
    std::unique_ptr<VideoBackground> video_;
};

} // namespace halcyonite
