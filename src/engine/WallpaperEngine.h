#pragma once
// The engine's owner: builds the engine's parts, runs the frame loop from the
// 60 Hz tick, suspends the engine across sleep and resumes it on wake, sheds
// the preview under memory pressure, takes a still image of the desktop for a
// saved scene, and shuts everything down at the end.
//
// Using it (main thread, all of it):
//
//     WallpaperEngine::prepareApplication();   // before QGuiApplication
//     QGuiApplication app(argc, argv);
//     ...
//     auto made = WallpaperEngine::create(settingsStore);
//     if (!made.engine) { /* run without the wallpaper; made.error says why */ }
//     made.engine->start();                      // windows and frames come up shortly
//     ... suspendRendering() on sleep / screen sleep, resumeRendering(false) on
//     ... wake, resumeRendering(true) when the application becomes active
//     made.engine->shutdown();                   // at quit, then destroy it
//
// Threads: the frame timer only ticks; each tick that finds no frame running
// queues one frame on the render thread (a tick that finds one running is
// dropped). The render thread draws and never touches a window; window work
// is queued to the main thread. Queued work of a destroyed engine does
// nothing.

#include "engine/DisplayManager.h"
#include "engine/FrameLoop.h"
#include "engine/FrameLoopTickSource.h"
#include "engine/InputCapture.h"
#include "engine/OverlayStateSync.h"
#include "engine/PerformanceController.h"
#include "engine/WindowGeometryTracker.h"
#include "render/RenderingError.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <set>
#include <string>

namespace halcyonite {

namespace gpu {
class Buffer;
class DrawableLayer;
} // namespace gpu
namespace platform {
class MemoryPressureSource;
class PointerMotionEvents;
class PowerSource;
class ScreenList;
class WindowStackEvents;
class SessionEvents;
class X11Connection;
struct MemoryPressureEvent;
} // namespace platform
class RenderThread;
class SettingsStore;

// What the engine is built on; every empty field means "the system's own".
struct EngineOptions {
    std::shared_ptr<platform::ScreenList> screens;
    std::shared_ptr<platform::SessionEvents> workspace;
    // The engine's reads of the pointer and the window stack.
    std::shared_ptr<platform::X11Connection> x11;
    std::unique_ptr<FrameLoopTickSource> tickSource;
    // Seconds on a monotonic clock, for the frame loop and the plan.
    std::function<double()> clock;
    std::string memoryPressurePath;
};

class WallpaperEngine {
public:
    static constexpr double wakeRecoveryDebounce = 1.0; // s

    struct Creation {
        std::unique_ptr<WallpaperEngine> engine; // null on failure
        std::optional<RenderingError> error;     // why, on failure
    };

    // The GL, Qt Quick and web engine settings the engine needs; call before the
    // application object is made.
    static void prepareApplication();
    // Builds the engine; fails with the renderer's error (no GL 4.5, no
    // shaders, the chosen theme's engine that cannot be built), and then
    // nothing renders. The other themes' engines are built when first shown.
    static Creation create(SettingsStore& settings, EngineOptions options = {});
    ~WallpaperEngine();
    WallpaperEngine(const WallpaperEngine&) = delete;
    WallpaperEngine& operator=(const WallpaperEngine&) = delete;

    // Opens the desktop windows and starts the frames (shortly after, on the
    // main thread's next turn), and starts watching memory pressure.
    void start();
    // Sleep or screen sleep: frames stop, every desktop window is hidden.
    // Twice in a row does nothing the second time.
    void suspendRendering();
    // force false: system or screen wake, only after a suspend. force true:
    // the application became active; at most once a second. After a suspend
    // every desktop window is made anew; otherwise the windows are kept and
    // fitted to the screens again. Shows those meant to be shown and
    // restarts the frames.
    void resumeRendering(bool force);
    // Once, at quit: the timer stops, then the windows are hidden and the
    // tables emptied. No restart.
    void shutdown();

    // A still of the largest display for a saved scene: the window's picture,
    // else the renderer's next frame of it, waited for at most 0.9 s. Call it
    // on a background thread; none without displays or in time.
    std::optional<QImage> captureSnapshotImage();

    // The main window's preview: a layer made by makePreviewLayer() to draw
    // into once per tick, or null to stop.
    std::shared_ptr<gpu::DrawableLayer> makePreviewLayer();
    void setPreviewLayer(std::shared_ptr<gpu::DrawableLayer> layer);
    // The preview's simulation grid for a layer of that many pixels: a
    // quarter of its resolution, at least 32 x 24 cells.
    static GridSize previewGridSize(std::uint32_t width, std::uint32_t height);

    DisplayManager& displayManager() { return *displayManager_; }
    platform::SessionEvents& workspace() { return *workspace_; }
    // Watches memory pressure from start() to shutdown(); none outside.
    platform::MemoryPressureSource* memoryPressureSource() { return memoryPressureSource_.get(); }

    // Returns once every task already queued on the render thread has run
    // (tests; a frame in flight included).
    void waitForRenderQueue();
    // The displays the shared field holds resources for, the preview's
    // (DisplayContext::previewDisplayID) among them while it has some.
    std::set<std::uint32_t> fieldResourceDisplayIDs();

private:
    class Host;
    struct FrameWaker;

    WallpaperEngine(SettingsStore& settings, EngineOptions& options);

    void startFrameTimer();
    void publishSurfaces();
    // Wakes the covered loop when the window stack moves.
    void followWindowStack();
    // Wakes the loop resting under a still pointer when the pointer moves.
    void followPointerMotion();
    void onTick();
    void applyDisplayGridScale(float scale);
    void handleMemoryPressure(const platform::MemoryPressureEvent& event);
    bool renderPreviewFrame(const SharedSettingsSnapshot& snapshot, float dt);
    // The loop's pace after a frame; wakeFrames: back to every tick (new
    // settings, displays or preview; a wake from sleep). Any thread.
    void settlePace(std::uint64_t wakesBefore, TickPace pace);
    void wakeFrames();
    void applyPreviewLayer(std::shared_ptr<gpu::DrawableLayer> layer);

    SettingsStore& settings_;
    std::function<double()> clock_;
    std::shared_ptr<platform::X11Connection> x11_;
    std::unique_ptr<platform::PowerSource> powerSource_;
    InputCapture inputCapture_;
    WindowGeometryTracker windowTracker_;
    PerformanceController performance_;
    std::unique_ptr<RenderThread> renderThread_;
    std::binary_semaphore renderGate_{1};
    // The pace asked of the tick source, and the wakes so far.
    std::mutex paceLock_;
    TickPace pace_;
    std::uint64_t wakes_ = 0;
    std::unique_ptr<Host> host_;
    std::unique_ptr<FrameLoop> frameLoop_; // render thread only
    std::unique_ptr<FrameLoopTickSource> tickSource_;
    std::shared_ptr<gpu::Buffer> emptyWindowBuffer_;
    std::shared_ptr<platform::SessionEvents> workspace_;
    std::shared_ptr<platform::ScreenList> screens_;
    std::unique_ptr<DisplayManager> displayManager_;
    // Brings the video, ticker and garden overlays in line with each frame's
    // snapshot; applies on the main thread through the display manager.
    std::unique_ptr<OverlayStateSync> overlayStateSync_;
    std::unique_ptr<platform::MemoryPressureSource> memoryPressureSource_;
    // Covered displays wait for the window stack to move; main thread.
    std::unique_ptr<platform::WindowStackEvents> windowStack_;
    // A picture at rest waits for the pointer to move; made and let go on the
    // main thread, armed from the render thread.
    std::unique_ptr<platform::PointerMotionEvents> pointerMotion_;
    // How the desktop windows' layers wake the loop when they give a drawable
    // back; they may outlive the engine.
    std::shared_ptr<FrameWaker> frameWaker_;
    std::string memoryPressurePath_;
    // Context of the work queued to the main thread: gone with the engine.
    QObject lifetime_;

    // Main thread.
    bool systemSleepSuspended_ = false;
    double lastWakeRecoveryUptime_ = -1.7976931348623157e308;
    bool started_ = false;
    bool shutDown_ = false;

    // Render thread.
    std::shared_ptr<gpu::DrawableLayer> previewLayer_;
    GridSize previewGridSize_;
    bool previewResourcesReady_ = false;
    float previewSimulationClock_ = 0.0f;
};

} // namespace halcyonite
