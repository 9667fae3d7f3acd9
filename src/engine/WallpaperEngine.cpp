#include "engine/WallpaperEngine.h"

#include "engine/FrameContext.h"
#include "engine/FrameLog.h"
#include "engine/PreviewCaptureWait.h"
#include "engine/RenderThread.h"
#include "engine/ThemeDrawTable.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/DrawableLayer.h"
#include "platform/Log.h"
#include "platform/MemoryPressureSource.h"
#include "platform/PointerMotionEvents.h"
#include "platform/PowerSource.h"
#include "platform/SystemScreenList.h"
#include "platform/web/WebView.h"
#include "platform/WindowStackEvents.h"
#include "platform/SessionEvents.h"
#include "platform/X11Connection.h"
#include "render/SharedFieldBuilder.h"
#include "settings/SettingsStore.h"
#include "themes/ThemeEngineError.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace halcyonite {

namespace {

constexpr std::size_t emptyWindowBufferLength = 32;
constexpr std::uint32_t previewDisplayID = DisplayContext::previewDisplayID;

// Releases the render gate however the frame ends.
struct GateRelease {
    std::binary_semaphore& gate;
    ~GateRelease() { gate.release(); }
};

template <typename Function>
void queueOnMain(QObject* context, Function function)
{
    QMetaObject::invokeMethod(context, std::move(function), Qt::QueuedConnection);
}

} // namespace

// The frame loop's view of the engine: the renderer on this (render) thread,
// the display manager through its snapshots, window work queued to the main
// thread.
class WallpaperEngine::Host final : public FrameLoopHost {
public:
    explicit Host(WallpaperEngine& owner) : c_(owner) {}

    SharedSettingsSnapshot latestSnapshot() override { return c_.settings_.latestSnapshot(); }
    void syncOverlays(const SharedSettingsSnapshot& snapshot) override { c_.overlayStateSync_->sync(snapshot); }
    bool renderPreview(const SharedSettingsSnapshot& snapshot, float dt) override
    {
        return c_.renderPreviewFrame(snapshot, dt);
    }
    DisplaySurfaceTable surfaces() override { return c_.displayManager_->snapshot(); }
    void resetSharedField() override { renderer().sharedFieldBuilder().resetAllResources(); }
    void prepareSharedField(const std::vector<DisplaySurface>& surfaces) override
    {
        std::vector<DisplayContext> contexts;
        for (const DisplaySurface& surface : surfaces)
            contexts.push_back(surface.context);
        renderer().sharedFieldBuilder().prepareResources(contexts);
    }
    bool hasFreeDrawable(const DisplaySurface& surface) override
    {
        return surface.layer && surface.layer->hasFreeDrawable();
    }
    bool renderDisplay(const DisplaySurface& surface, const FrameContext& frame) override
    {
        qCDebug(frameLog, "%s", renderedFrameLine);
        return renderer().render(surface, frame, c_.emptyWindowBuffer_, 0);
    }
    void armPointerMotion() override
    {
        // Set before the loop was told to follow the pointer, let go only
        // after the loop is suspended.
        if (c_.pointerMotion_)
            c_.pointerMotion_->arm();
    }
    void noteNothingToShow() override
    {
        // Only the first tells: the display manager says it once.
        if (nothingToShowTold_.exchange(true))
            return;
        DisplayManager* manager = c_.displayManager_.get();
        queueOnMain(manager, [manager] { manager->noteNothingToShow(); });
    }
    void setAllWindowsVisible(bool visible) override
    {
        DisplayManager* manager = c_.displayManager_.get();
        queueOnMain(manager, [manager, visible] { manager->setAllWindowsVisible(visible); });
    }
    void applyVisibilityChanges(std::vector<VisibilityChange> changes) override
    {
        DisplayManager* manager = c_.displayManager_.get();
        queueOnMain(manager, [manager, changes = std::move(changes)] {
            for (const VisibilityChange& change : changes)
                manager->setWindowVisible(change.visible, change.displayID);
        });
    }
    void applyGridScale(float scale) override
    {
        queueOnMain(&c_.lifetime_, [owner = &c_, scale] { owner->applyDisplayGridScale(scale); });
    }

private:
    Renderer& renderer() { return c_.renderThread_->renderer(); }
    WallpaperEngine& c_;
    std::atomic<bool> nothingToShowTold_{false};
};

// Wakes the frames for as long as the engine lives.
struct WallpaperEngine::FrameWaker {
    std::mutex lock;
    WallpaperEngine* owner = nullptr;

    void wake()
    {
        const std::lock_guard hold(lock);
        if (owner)
            owner->wakeFrames();
    }
};

void WallpaperEngine::prepareApplication()
{
    RenderThread::prepareApplication();
    // The overlays' web views draw through the same shared contexts.
    platform::WebView::prepareApplication();
    // A desktop window asks Qt Quick for a repaint with each frame the
    // engine gives it, and Qt delivers the request after up to 5 ms of
    // "idle time" to gather other events: a second wake of the main thread
    // for every frame, for nothing here. Where the user set it, it stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

WallpaperEngine::Creation WallpaperEngine::create(SettingsStore& settings, EngineOptions options)
{
    Creation creation;
    try {
        creation.engine.reset(new WallpaperEngine(settings, options));
    } catch (const RenderingError& error) {
        creation.error = error;
    } catch (const ThemeEngineError& error) {
        creation.error = RenderingError(error.code(), error.description());
    } catch (const std::exception& error) {
        // A shader the GPU would not compile, and the like: no GPU work.
        platform::log::error(platform::log::withProductPrefix(error.what()));
        creation.error = RenderingError::gpuUnavailable();
    }
    return creation;
}

WallpaperEngine::WallpaperEngine(SettingsStore& settings, EngineOptions& options)
    : settings_(settings),
      clock_(options.clock ? options.clock : PerformanceController::steadySeconds),
      x11_(options.x11 ? options.x11 : platform::X11Connection::open()),
      powerSource_(std::make_unique<platform::PowerSource>()),
      inputCapture_(InputCapture::forConnection(x11_)),
      windowTracker_(WindowGeometryTracker::forConnection(x11_)),
      performance_(PerformanceController::cachedReader(*powerSource_), clock_),
      memoryPressurePath_(options.memoryPressurePath.empty() ? platform::MemoryPressureSource::defaultPath
                                                             : options.memoryPressurePath)
{
    RendererOptions rendererOptions;
    // Only the theme shown at start compiles its shaders before the first
    // frame; the others wait until they are first chosen.
    if (const SharedSettingsSnapshot snapshot = settings_.latestSnapshot())
        rendererOptions.startTheme = snapshot->theme;
    rendererOptions.displayOrigin = [this](std::uint32_t displayID) {
        return displayManager_ ? displayManager_->displayOrigin(displayID) : QPointF();
    };
    renderThread_ = std::make_unique<RenderThread>(std::move(rendererOptions));

    host_ = std::make_unique<Host>(*this);
    renderThread_->sync([this] {
        frameLoop_ = std::make_unique<FrameLoop>(*host_, performance_, inputCapture_, windowTracker_, clock_);
        emptyWindowBuffer_ = renderThread_->renderer().device()->makeBuffer(emptyWindowBufferLength);
    });
    if (!emptyWindowBuffer_) {
        platform::log::error(platform::log::withProductPrefix("the window buffer could not be made"));
        renderThread_->sync([this] { frameLoop_.reset(); });
        throw RenderingError::gpuUnavailable();
    }
    tickSource_ = options.tickSource ? std::move(options.tickSource) : FrameLoopTickSource::frameTimer();

    workspace_ = options.workspace ? options.workspace : std::make_shared<platform::SessionEvents>();
    screens_ = options.screens ? options.screens
                               : std::make_shared<platform::SystemScreenList>(platform::X11Connection::open());
    std::shared_ptr<gpu::Device> device = renderThread_->renderer().device();
    frameWaker_ = std::make_shared<FrameWaker>();
    frameWaker_->owner = this;
    // A window giving a drawable back wakes the loop that waits for one.
    const auto makeLayer = [device, waker = frameWaker_] {
        std::shared_ptr<gpu::DrawableLayer> layer = device->makeDrawableLayer();
        layer->setOnDrawableFreed([waker] { waker->wake(); });
        return layer;
    };
    displayManager_ = std::make_unique<DisplayManager>(makeLayer, screens_, workspace_.get());
    DisplayManager* manager = displayManager_.get();
    OverlayStateSync::Appliers appliers;
    appliers.video = [manager](Theme theme, const VideoBackgroundParameters& video, bool isEnabled) {
        manager->applyVideoSettings(theme, video, isEnabled);
    };
    appliers.ticker = [manager](Theme theme, const TickerParameters& ticker, bool isEnabled, bool reduceMotion) {
        manager->syncTickerOverlays(theme, ticker, isEnabled, reduceMotion);
    };
    appliers.garden = [manager](Theme theme, const GardenParameters& garden, bool isEnabled) {
        manager->syncGardenOverlays(theme, garden, isEnabled);
    };
    overlayStateSync_ = std::make_unique<OverlayStateSync>(std::move(appliers));
    // A loop resting or asleep picks up new settings at once.
    QObject::connect(&settings_, &SettingsStore::snapshotRebuilt, &lifetime_, [this] { wakeFrames(); });
}

WallpaperEngine::~WallpaperEngine()
{
    // No tick and no memory event after these; then the frames still queued
    // run (and find the loop suspended) before the windows go. The tick
    // source is stopped, not yet gone: render tasks queued before this (a
    // resume, say) still reach it. A window's layer that gives a drawable
    // back from now on wakes nothing.
    {
        const std::lock_guard hold(frameWaker_->lock);
        frameWaker_->owner = nullptr;
    }
    tickSource_->stop();
    memoryPressureSource_.reset();
    windowStack_.reset();
    renderThread_->sync([this] { frameLoop_->suspend(); });
    // The suspended loop arms nothing any more.
    pointerMotion_.reset();
    tickSource_.reset();
    // Overlay applies still queued for the main thread go with it.
    overlayStateSync_.reset();
    displayManager_.reset();
    renderThread_->sync([this] {
        previewLayer_.reset();
        emptyWindowBuffer_.reset();
        frameLoop_.reset();
        renderThread_->renderer().device()->collectGarbage();
    });
    renderThread_.reset();
}

void WallpaperEngine::start()
{
    if (started_ || shutDown_)
        return;
    started_ = true;
    queueOnMain(&lifetime_, [this] { startFrameTimer(); });

    auto source = std::make_unique<platform::MemoryPressureSource>(
        [this](platform::MemoryPressureEvent event) { handleMemoryPressure(event); },
        [this](std::function<void()> task) { renderThread_->async(std::move(task)); }, memoryPressurePath_);
    source->resume();
    memoryPressureSource_ = std::move(source);
}

void WallpaperEngine::startFrameTimer()
{
    if (shutDown_)
        return;
    displayManager_->observeScreenChanges([this] { publishSurfaces(); });
    publishSurfaces();
    followWindowStack();
    followPointerMotion();
    tickSource_->setOnFrame([this] { onTick(); });
    tickSource_->start();
}

void WallpaperEngine::followWindowStack()
{
    windowStack_ = platform::WindowStackEvents::open();
    if (!windowStack_)
        return;
    QObject::connect(windowStack_.get(), &platform::WindowStackEvents::stackChanged, &lifetime_, [this] {
        renderThread_->async([this] {
            if (frameLoop_->noteWindowStackChanged())
                wakeFrames();
        });
    });
    renderThread_->async([this] { frameLoop_->setWindowStackFollowed(true); });
}

void WallpaperEngine::followPointerMotion()
{
    // Without the events (no XInput 2) the loop polls a resting pointer.
    pointerMotion_ = platform::PointerMotionEvents::open();
    if (!pointerMotion_)
        return;
    QObject::connect(pointerMotion_.get(), &platform::PointerMotionEvents::pointerMoved, &lifetime_, [this] {
        renderThread_->async([this] {
            if (frameLoop_->notePointerMoved())
                wakeFrames();
        });
    });
    renderThread_->async([this] { frameLoop_->setPointerMotionFollowed(true); });
}

void WallpaperEngine::publishSurfaces()
{
    settings_.updateActiveDisplays(displayManager_->displayIDSnapshot());
    wakeFrames();
}

void WallpaperEngine::onTick()
{
    // One frame queued or running at a time; a tick that finds one is dropped.
    if (!renderGate_.try_acquire())
        return;
    renderThread_->async([this] {
        const GateRelease release{renderGate_};
        std::uint64_t wakesBefore = 0;
        {
            const std::lock_guard lock(paceLock_);
            wakesBefore = wakes_;
        }
        frameLoop_->renderFrame();
        settlePace(wakesBefore, frameLoop_->pace());
    });
}

void WallpaperEngine::settlePace(std::uint64_t wakesBefore, TickPace pace)
{
    const std::lock_guard lock(paceLock_);
    // A wake during the frame may bring what the frame did not see (settings
    // swapped in after it read them): the next tick looks.
    if (wakes_ != wakesBefore)
        pace = TickPace::everyTick();
    if (pace == pace_ || !tickSource_)
        return;
    pace_ = pace;
    tickSource_->setPace(pace);
}

void WallpaperEngine::wakeFrames()
{
    const std::lock_guard lock(paceLock_);
    ++wakes_;
    if (pace_ == TickPace::everyTick() || !tickSource_)
        return;
    pace_ = TickPace::everyTick();
    tickSource_->setPace(pace_);
}

void WallpaperEngine::suspendRendering()
{
    if (systemSleepSuspended_ || shutDown_)
        return;
    systemSleepSuspended_ = true;
    tickSource_->setPaused(true);
    renderThread_->async([this] { frameLoop_->pauseForSleep(); });
    DisplayManager* manager = displayManager_.get();
    queueOnMain(manager, [manager] { manager->hideAllWindows(); });
}

void WallpaperEngine::resumeRendering(bool force)
{
    if (shutDown_ || (!force && !systemSleepSuspended_))
        return;
    const double uptime = PerformanceController::steadySeconds();
    if (force && !systemSleepSuspended_ && uptime - lastWakeRecoveryUptime_ < wakeRecoveryDebounce)
        return;
    lastWakeRecoveryUptime_ = uptime;
    // Only a wake from sleep makes the windows anew. Becoming active (the
    // main window shown, closed, focused again) keeps them and only fits
    // them to the screens again: a window made anew starts with nothing on
    // it, and every frame drawn for the old one is lost.
    const bool remakeWindows = std::exchange(systemSleepSuspended_, false);

    displayManager_->rebuildSurfaces(remakeWindows);
    displayManager_->refreshDisplayContexts(true);
    displayManager_->reshowVisibleWindows();
    publishSurfaces();
    renderThread_->async([this] {
        frameLoop_->resetFrameTiming();
        tickSource_->setPaused(false);
        wakeFrames();
    });
}

void WallpaperEngine::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    tickSource_->stop();
    memoryPressureSource_.reset();
    windowStack_.reset();
    DisplayManager* manager = displayManager_.get();
    renderThread_->async([this, manager] {
        frameLoop_->suspend();
        previewLayer_.reset();
        queueOnMain(manager, [manager] { manager->teardown(); });
    });
}

std::optional<QImage> WallpaperEngine::captureSnapshotImage()
{
    const DisplaySurfaceTable table = displayManager_->snapshot();
    if (table.surfaces.empty())
        return std::nullopt;
    const DisplaySurface* chosen = &table.surfaces.front();
    const auto area = [](const DisplaySurface& s) {
        return s.context.frameGlobal.width() * s.context.frameGlobal.height();
    };
    for (const DisplaySurface& surface : table.surfaces)
        if (area(surface) > area(*chosen))
            chosen = &surface;
    const std::uint32_t displayID = chosen->context.id;

    if (auto image = displayManager_->captureSurfaceImage(displayID))
        return image;
    // The renderer's capture lock makes the request safe from any thread.
    Renderer* renderer = &renderThread_->renderer();
    return PreviewCaptureWait::request(displayID, [renderer](PreviewCaptureRequest request) {
        renderer->setPendingPreviewCapture(std::move(request));
    });
}

std::shared_ptr<gpu::DrawableLayer> WallpaperEngine::makePreviewLayer()
{
    return renderThread_->renderer().device()->makeDrawableLayer();
}

void WallpaperEngine::setPreviewLayer(std::shared_ptr<gpu::DrawableLayer> layer)
{
    renderThread_->async([this, layer = std::move(layer)]() mutable { applyPreviewLayer(std::move(layer)); });
}

GridSize WallpaperEngine::previewGridSize(std::uint32_t width, std::uint32_t height)
{
    return {std::max<std::uint32_t>(static_cast<std::uint32_t>(width * 0.25), 32),
            std::max<std::uint32_t>(static_cast<std::uint32_t>(height * 0.25), 24)};
}

void WallpaperEngine::waitForRenderQueue()
{
    renderThread_->sync([] {});
}

std::set<std::uint32_t> WallpaperEngine::fieldResourceDisplayIDs()
{
    std::set<std::uint32_t> ids;
    renderThread_->sync([this, &ids] {
        for (const auto& entry : renderThread_->renderer().sharedFieldBuilder().resourcesByDisplay)
            ids.insert(entry.first);
    });
    return ids;
}

void WallpaperEngine::applyDisplayGridScale(float scale)
{
    if (shutDown_)
        return;
    scale = std::clamp(scale, 0.25f, 1.0f);
    if (std::abs(scale - displayManager_->gridScaleFactor()) < 0.01f)
        return;
    displayManager_->setGridScaleFactor(scale);
    displayManager_->rebuildSurfaces(false);
    publishSurfaces();
}

void WallpaperEngine::handleMemoryPressure(const platform::MemoryPressureEvent& event)
{
    if (!event.critical && !event.warning)
        return;
    platform::log::info(event.critical ? "Halcyonite: Critical memory pressure \u2013 shedding preview resources"
                                       : "Halcyonite: Elevated memory pressure \u2013 releasing preview");
    previewLayer_.reset();
    previewGridSize_ = {};
    previewResourcesReady_ = false;
    if (event.critical) {
        SharedFieldBuilder& field = renderThread_->renderer().sharedFieldBuilder();
        field.resourcesByDisplay.erase(previewDisplayID);
        field.preservedDisplayIDs.erase(previewDisplayID);
    }
}

void WallpaperEngine::applyPreviewLayer(std::shared_ptr<gpu::DrawableLayer> layer)
{
    SharedFieldBuilder& field = renderThread_->renderer().sharedFieldBuilder();
    if (layer)
        field.preservedDisplayIDs.insert(previewDisplayID);
    else
        field.preservedDisplayIDs.erase(previewDisplayID);
    previewLayer_ = std::move(layer);
    previewGridSize_ = {};
    previewResourcesReady_ = false;
    // Here on the render thread, so every frame after this one sees the layer.
    wakeFrames();
}

bool WallpaperEngine::renderPreviewFrame(const SharedSettingsSnapshot& snapshot, float dt)
{
    if (!previewLayer_)
        return false;
    // A theme the desktop window draws in its own layers has no preview here.
    if (!themeDraw(snapshot->theme).pipeline)
        return false;
    // A layer not sized yet still wants the ticks: it draws once it is.
    const gpu::Size size = previewLayer_->drawableSize();
    if (size.width == 0 || size.height == 0)
        return true;
    const GridSize grid = previewGridSize(size.width, size.height);
    Renderer& renderer = renderThread_->renderer();
    if (grid != previewGridSize_ || !previewResourcesReady_) {
        renderer.preparePreviewResources(previewDisplayID, grid);
        previewGridSize_ = grid;
        previewResourcesReady_ = true;
    }
    previewSimulationClock_ += dt;

    DisplayContext display;
    display.id = previewDisplayID;
    display.frameGlobal = QRectF(0, 0, size.width, size.height);
    display.visibleFrameGlobal = display.frameGlobal;
    display.scale = 1.0;
    display.gridSize = grid;

    auto settings = std::make_shared<SettingsSnapshot>(*snapshot);
    settings->autoPilotEnabled = true;
    settings->autoPilotSpeed = std::min(settings->autoPilotSpeed, 1.0);
    FrameContext frame;
    frame.dt = dt;
    frame.time = previewSimulationClock_;
    frame.settings = std::move(settings);
    renderer.renderPreview(previewLayer_, display, frame, emptyWindowBuffer_, 0);
    return true;
}

} // namespace halcyonite
