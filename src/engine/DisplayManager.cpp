/*
 * Keeps one desktop window and one drawable layer for each usable screen and publishes them as a
 * table that other threads can copy. A screen change leads to rebuildSurfaces, which matches
 * screens to entries by display ID, places or makes the windows, publishes the result and applies
 * the overlays again. The entries and their windows are worked on by the main thread; the table,
 * the snapshots and the wanted visibility are guarded by surfacesLock_. Overlay settings are
 * remembered, so that windows made later get them too.
 */
#include "engine/DisplayManager.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplaySurfaceContainer.h"
#include "engine/DrawableItem.h"
#include "engine/MediaVideoPlayer.h"
#include "engine/overlays/DesktopGardenOverlay.h"
#include "engine/overlays/DesktopTickerOverlay.h"
#include "engine/VideoFrameFeed.h"
#include "platform/gpu/DrawableLayer.h"
#include "platform/MainThread.h"
#include "platform/ScreenList.h"
#include "platform/SessionEvents.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <utility>

namespace halcyonite {

namespace {

// Read from the steady clock, which a change of the system time does not move; only differences
// between readings matter.
double uptimeSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Points times scale, rounded to the nearest pixel: a width of 1707 at scale 1.5 is 2560.5 and
// becomes 2561.
void sizeLayer(gpu::DrawableLayer& layer, const DisplayContext& context)
{
    layer.setDrawableSize(static_cast<std::uint32_t>(std::lround(context.frameGlobal.width() * context.scale)),
                          static_cast<std::uint32_t>(std::lround(context.frameGlobal.height() * context.scale)));
}

} // namespace

// Moved as a whole from the old list to the new one in a rebuild, so a display that stays keeps
// its window and layer.
struct DisplayManager::Entry {
    platform::ScreenDescription screen;
    DisplaySurface surface;
    std::unique_ptr<BackgroundDisplayWindow> window;
};

// The player factory holds a plain pointer to the frame feed, so the feed has to be made before
// the video background and outlive it.
DisplayManager::DisplayManager(LayerFactory makeLayer, std::shared_ptr<platform::ScreenList> screens,
                               platform::SessionEvents* workspace, QObject* parent)
    : QObject(parent),
      makeLayer_(std::move(makeLayer)),
      screens_(std::move(screens)),
      workspace_(workspace),
      videoFrames_(std::make_unique<VideoFrameFeed>()),
      video_(std::make_unique<VideoBackground>(
          [frames = videoFrames_.get()] { return std::make_unique<MediaVideoPlayer>(*frames); }))
{
    video_->setProblemObserver([this] { emit videoProblemChanged(); });
}

DisplayManager::~DisplayManager() = default;

// Rebuilds at each call but connects once: a callback passed to a later call is not kept. The
// callback runs after the rebuild or refresh, so it can already read the new table.
void DisplayManager::observeScreenChanges(std::function<void()> surfacesChanged)
{
    rebuildSurfaces(false);
    if (observing_)
        return;
    observing_ = true;
    connect(screens_.get(), &platform::ScreenList::screensChanged, this, [this, surfacesChanged] {
        rebuildSurfaces(false);
        if (surfacesChanged)
            surfacesChanged();
    });
    if (workspace_)
        connect(workspace_, &platform::SessionEvents::activeSpaceChanged, this, [this, surfacesChanged] {
            // Forced, as the refresh interval could otherwise swallow this change.
            refreshDisplayContexts(true);
            reshowVisibleWindows();
            if (surfacesChanged)
                surfacesChanged();
        });
}

// The display ID is the key everywhere here, so ID 0, the preview's ID and repeated IDs are passed
// over; of two screens with one ID the first stays.
std::vector<platform::ScreenDescription> DisplayManager::usableScreens() const
{
    std::vector<platform::ScreenDescription> usable;
    std::set<std::uint32_t> seen;
    for (const auto& screen : screens_->screens())
        if (screen.displayID != 0 && screen.displayID != DisplayContext::previewDisplayID
            && seen.insert(screen.displayID).second)
            usable.push_back(screen);
    return usable;
}

// With `force` every window and layer is made anew; without it, displays still on screen keep
// theirs. The wanted visibility is forgotten just for a display that has gone in an unforced
// rebuild.
void DisplayManager::rebuildSurfaces(bool force)
{
    const std::vector<platform::ScreenDescription> screens = usableScreens();
    std::vector<Entry> previous = std::exchange(entries_, {});
    std::vector<std::unique_ptr<BackgroundDisplayWindow>> closing;

    const auto onScreen = [&screens](std::uint32_t id) {
        return std::any_of(screens.begin(), screens.end(), [id](const auto& s) { return s.displayID == id; });
    };
    std::map<std::uint32_t, bool> desired;
    {
        const std::lock_guard lock(surfacesLock_);
        for (auto it = previous.begin(); it != previous.end();) {
            const std::uint32_t id = it->surface.context.id;
            if (force || !onScreen(id)) {
                if (!force)
                    desiredWindowVisibility_.erase(id);
                closing.push_back(std::move(it->window));
                it = previous.erase(it);
            } else {
                ++it;
            }
        }
        // Copied so that windows are shown below without the lock held.
        desired = desiredWindowVisibility_;
    }
    for (auto& window : closing)
        orderOut(*window);

    for (const auto& screen : screens) {
        const DisplayContext context = makeDisplayContext(screen, gridScaleFactor_);
        auto kept = std::find_if(previous.begin(), previous.end(),
                                 [&](const Entry& e) { return e.surface.context.id == screen.displayID; });
        Entry entry;
        if (kept != previous.end()) {
            entry = std::move(*kept);
            entry.window->place(screen);
            if (desired[screen.displayID])
                orderIn(*entry.window);
        } else {
            entry.surface.layer = makeLayer_();
            entry.surface.layer->label = "display " + std::to_string(screen.displayID);
            entry.window = std::make_unique<BackgroundDisplayWindow>(screen);
            // The signal comes from the scene graph's thread; with this object as context, the
            // lambda runs on the manager's thread. Each window sends it once, and the exchange
            // lets only the first through.
            connect(entry.window.get(), &BackgroundDisplayWindow::firstPictureSwapped, this, [this] {
                if (std::exchange(pictureShown_, true))
                    return;
                emit firstPictureShown();
            });
            entry.window->container()->drawable()->attach(entry.surface.layer);
        }
        entry.screen = screen;
        entry.surface.context = context;
        sizeLayer(*entry.surface.layer, context);
        entries_.push_back(std::move(entry));
    }
    {
        const std::lock_guard lock(surfacesLock_);
        // An existing wish is left alone; a display not seen before starts hidden.
        for (const Entry& entry : entries_)
            desiredWindowVisibility_.try_emplace(entry.surface.context.id, false);
    }
    publish();
    // Closed only now: a frame drawn meanwhile may still hold the old layers,
    // which outlive their windows and simply go unseen.
    closing.clear();
    // Has to follow the filling of entries_, which the overlay methods loop over: a window just
    // made gets its video, ticker and garden here.
    reapplyOverlays();
}

// Sent at most once, and not after a picture was shown. A first picture can still follow it.
void DisplayManager::noteNothingToShow()
{
    if (pictureShown_ || std::exchange(nothingToShow_, true))
        return;
    emit nothingToShow();
}

// Brings contexts and layer sizes up to date without making, moving or closing windows. An
// unforced call within contextRefreshInterval of the last refresh returns at once.
void DisplayManager::refreshDisplayContexts(bool force)
{
    const double now = uptimeSeconds();
    if (!force && now - lastContextRefresh_ < contextRefreshInterval)
        return;
    lastContextRefresh_ = now;
    const std::vector<platform::ScreenDescription> screens = usableScreens();
    if (screens.empty())
        return;
    bool changed = false;
    for (Entry& entry : entries_) {
        const auto screen = std::find_if(screens.begin(), screens.end(),
                                         [&](const auto& s) { return s.displayID == entry.surface.context.id; });
        if (screen == screens.end())
            continue; // the next rebuild removes it
        const DisplayContext context = makeDisplayContext(*screen, gridScaleFactor_);
        if (context == entry.surface.context)
            continue;
        entry.screen = *screen;
        entry.surface.context = context;
        sizeLayer(*entry.surface.layer, context);
        changed = true;
    }
    // One publish covers all changed displays; a refresh that finds nothing new leaves the
    // revision as it was.
    if (changed)
        publish();
}

// Refreshes at once on the main thread; from another thread it queues the refresh there, with at
// most one waiting at a time.
void DisplayManager::requestContextRefresh(bool force)
{
    if (platform::isMainThread()) {
        refreshDisplayContexts(force);
        return;
    }
    // Inside the interval the refresh would return at once; asked for every
    // frame, it would wake the main thread every frame for nothing.
    if (!force && uptimeSeconds() - lastContextRefresh_ < contextRefreshInterval)
        return;
    {
        const std::lock_guard lock(surfacesLock_);
        if (contextRefreshQueued_)
            return;
        contextRefreshQueued_ = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this, force] {
            // Called before the lock is taken, because a refresh that finds changes goes on to
            // publish, which takes the same lock.
            refreshDisplayContexts(force);
            const std::lock_guard lock(surfacesLock_);
            contextRefreshQueued_ = false;
        },
        Qt::QueuedConnection);
}

// The lists are built before locking, so readers wait just for the moves. Table and snapshots
// change together under one lock, and the revision grows by one, which tells a reader that its
// copy is old.
void DisplayManager::publish(std::uint64_t* revisionOut)
{
    std::vector<DisplaySurface> surfaces;
    std::vector<DisplayContext> contexts;
    std::vector<std::uint32_t> ids;
    double primaryHeight = 0.0;
    for (const Entry& entry : entries_) {
        surfaces.push_back(entry.surface);
        contexts.push_back(entry.surface.context);
        ids.push_back(entry.surface.context.id);
        const QRectF& frame = entry.surface.context.frameGlobal;
        // The primary display sits at the origin of the screens' space.
        if (frame.x() == 0.0 && frame.y() == 0.0)
            primaryHeight = frame.height();
    }
    // With no display at the origin, the first one's height is used, so displayOrigin still has
    // something to flip against.
    if (primaryHeight == 0.0 && !contexts.empty())
        primaryHeight = contexts.front().frameGlobal.height();

    const std::lock_guard lock(surfacesLock_);
    table_.surfaces = std::move(surfaces);
    ++table_.revision;
    contextSnapshot_ = std::move(contexts);
    displayIDSnapshot_ = std::move(ids);
    primaryHeight_ = primaryHeight;
    if (revisionOut)
        *revisionOut = table_.revision;
}

// Goes by the wanted visibility, not by what is on screen now, so windows hidden by hideAllWindows
// come back too.
void DisplayManager::reshowVisibleWindows()
{
    std::map<std::uint32_t, bool> desired;
    {
        const std::lock_guard lock(surfacesLock_);
        desired = desiredWindowVisibility_;
    }
    for (Entry& entry : entries_)
        if (desired[entry.surface.context.id])
            orderIn(*entry.window);
}

void DisplayManager::setAllWindowsVisible(bool visible)
{
    {
        const std::lock_guard lock(surfacesLock_);
        if (entries_.empty())
            return;
        for (const Entry& entry : entries_)
            desiredWindowVisibility_[entry.surface.context.id] = visible;
    }
    for (Entry& entry : entries_)
        visible ? orderIn(*entry.window) : orderOut(*entry.window);
}

// The wish is recorded even when the display has no window; a later rebuild does not overwrite it.
void DisplayManager::setWindowVisible(bool visible, std::uint32_t displayID)
{
    {
        const std::lock_guard lock(surfacesLock_);
        desiredWindowVisibility_[displayID] = visible;
    }
    if (Entry* entry = find(displayID))
        visible ? orderIn(*entry->window) : orderOut(*entry->window);
}

// Leaves the wanted visibility as it was, unlike setAllWindowsVisible(false), so the windows can
// be shown again from it.
void DisplayManager::hideAllWindows()
{
    for (Entry& entry : entries_)
        orderOut(*entry.window);
    video_->pause();
}

// The table is emptied before the windows are hidden, so a snapshot taken from then on has no
// surfaces. The old windows live in a local list until the method ends, after the video is
// released.
void DisplayManager::teardown()
{
    std::vector<Entry> old = std::exchange(entries_, {});
    {
        const std::lock_guard lock(surfacesLock_);
        table_.surfaces.clear();
        ++table_.revision;
        contextSnapshot_.clear();
        displayIDSnapshot_.clear();
        desiredWindowVisibility_.clear();
    }
    for (Entry& entry : old)
        orderOut(*entry.window);
    video_->release();
}

// Gives no image for an unknown display, a hidden window or an empty grab. The lock is let go
// before waiting for the main thread, which may itself need it; the display is then looked up
// again, as it can go in between.
std::optional<QImage> DisplayManager::captureSurfaceImage(std::uint32_t displayID)
{
    {
        const std::lock_guard lock(surfacesLock_);
        const auto& surfaces = table_.surfaces;
        if (std::none_of(surfaces.begin(), surfaces.end(),
                         [displayID](const DisplaySurface& s) { return s.context.id == displayID; }))
            return std::nullopt;
    }
    std::optional<QImage> image;
    platform::runOnMainAndWait([&] {
        // A hidden window shows nothing to take a picture of.
        if (Entry* entry = find(displayID); entry && entry->window->isVisible()) {
            QImage grabbed = entry->window->grabWindow();
            if (!grabbed.isNull())
                image = std::move(grabbed);
        }
    });
    return image;
}

// A copy, so a frame works with one set of surfaces even if another is published meanwhile.
DisplayManager::SurfaceTable DisplayManager::snapshot() const
{
    const std::lock_guard lock(surfacesLock_);
    return table_;
}

std::vector<std::uint32_t> DisplayManager::displayIDSnapshot() const
{
    const std::lock_guard lock(surfacesLock_);
    return displayIDSnapshot_;
}

std::vector<DisplayContext> DisplayManager::displayContextSnapshot() const
{
    const std::lock_guard lock(surfacesLock_);
    return contextSnapshot_;
}

std::optional<bool> DisplayManager::desiredWindowVisibility(std::uint32_t displayID) const
{
    const std::lock_guard lock(surfacesLock_);
    const auto found = desiredWindowVisibility_.find(displayID);
    if (found == desiredWindowVisibility_.end())
        return std::nullopt;
    return found->second;
}

// Turns a frame whose y grows upwards into a top-left origin whose y grows downwards. With a
// primary height of 1080, a display 900 high standing above it at y 1080 gives 1080 - (1080 + 900)
// = -900. An unknown display gives (0, 0), the same as the primary one.
QPointF DisplayManager::displayOrigin(std::uint32_t displayID) const
{
    const std::lock_guard lock(surfacesLock_);
    for (const DisplayContext& context : contextSnapshot_)
        if (context.id == displayID)
            return {context.frameGlobal.x(), primaryHeight_ - (context.frameGlobal.y() + context.frameGlobal.height())};
    return {};
}

// For the main thread, as entries_ is read without the lock. The manager keeps ownership, and a
// rebuild or teardown can end the window.
BackgroundDisplayWindow* DisplayManager::window(std::uint32_t displayID) const
{
    for (const Entry& entry : entries_)
        if (entry.surface.context.id == displayID)
            return entry.window.get();
    return nullptr;
}

std::vector<BackgroundDisplayWindow*> DisplayManager::windows() const
{
    std::vector<BackgroundDisplayWindow*> result;
    for (const Entry& entry : entries_)
        result.push_back(entry.window.get());
    return result;
}

// One video background serves all displays: it is applied once and the resulting layers go to
// every container. The settings are recorded first, for reapplyOverlays to use after a rebuild.
void DisplayManager::applyVideoSettings(Theme theme, const VideoBackgroundParameters& video, bool isEnabled)
{
    overlayStates_.theme = theme;
    overlayStates_.video = video;
    overlayStates_.isEnabled = isEnabled;
    const VideoBackground::Layers layers = video_->apply(theme, video, isEnabled);
    for (Entry& entry : entries_)
        entry.window->container()->showVideo(layers, videoFrames_.get());
    if (overlayHooks_.video)
        overlayHooks_.video(overlayStates_);
}

void DisplayManager::syncTickerOverlays(Theme theme, const TickerParameters& ticker, bool isEnabled,
                                        bool reduceMotionEnabled)
{
    overlayStates_.theme = theme;
    overlayStates_.ticker = ticker;
    overlayStates_.isEnabled = isEnabled;
    overlayStates_.reduceMotionEnabled = reduceMotionEnabled;
    for (Entry& entry : entries_)
        DesktopTickerOverlay::sync(*entry.window, overlayStates_);
    if (overlayHooks_.ticker)
        overlayHooks_.ticker(overlayStates_);
}

// The garden has its own theme and enabled flag in the states, so this leaves what video and
// ticker were last given untouched.
void DisplayManager::syncGardenOverlays(Theme theme, const GardenParameters& garden, bool isEnabled)
{
    overlayStates_.gardenTheme = theme;
    overlayStates_.garden = garden;
    overlayStates_.gardenEnabled = isEnabled;
    for (Entry& entry : entries_)
        DesktopGardenOverlay::sync(*entry.window, overlayStates_);
    if (overlayHooks_.garden)
        overlayHooks_.garden(overlayStates_);
}

void DisplayManager::reapplyOverlays()
{
    // Copies: a hook may record a state of its own.
    const DisplayOverlayStates states = overlayStates_;
    applyVideoSettings(states.theme, states.video, states.isEnabled);
    syncTickerOverlays(states.theme, states.ticker, states.isEnabled, states.reduceMotionEnabled);
    syncGardenOverlays(states.gardenTheme, states.garden, states.gardenEnabled);
}

DisplayManager::Entry* DisplayManager::find(std::uint32_t displayID)
{
    for (Entry& entry : entries_)
        if (entry.surface.context.id == displayID)
            return &entry;
    return nullptr;
}

// Used for visible windows as well: showing one again also sends it back to the bottom.
void DisplayManager::orderIn(BackgroundDisplayWindow& window)
{
    window.showOnDesktop();
}

void DisplayManager::orderOut(BackgroundDisplayWindow& window)
{
    window.hide();
    // Shown again later, it waits for a new frame rather than show this one.
    window.container()->drawable()->clearContent();
}

DisplayContext DisplayManager::makeDisplayContext(const platform::ScreenDescription& screen, float gridScaleFactor)
{
    DisplayContext context;
    context.id = screen.displayID;
    context.frameGlobal = screen.frame;
    context.visibleFrameGlobal = screen.visibleFrame;
    context.safeInsets = safeInsets(screen.frame, screen.visibleFrame);
    context.scale = screen.scale;
    context.gridSize = gridSize(screen.frame.size(), gridScaleFactor);
    return context;
}

// An eighth of the extent in points, at least 160 x 90, times the factor. For 1920 x 1080 the base
// is 240 x 135; a factor of 0.5 makes it 120 x 67, which the floor lifts to 120 x 68.
GridSize DisplayManager::gridSize(const QSizeF& frameSize, float gridScaleFactor)
{
    // Truncated towards zero at every step, with a floor of 120 x 68 cells.
    const auto scaled = [gridScaleFactor](double extent, std::int64_t least, std::int64_t floor) {
        const std::int64_t base = std::max<std::int64_t>(static_cast<std::int64_t>(extent * 0.125), least);
        // In single precision, as the factor is kept: 0.7 x 320 is 224 cells.
        const auto cells = static_cast<std::int64_t>(gridScaleFactor * static_cast<float>(base));
        return static_cast<std::uint32_t>(cells > floor ? cells : floor);
    };
    return {scaled(frameSize.width(), 160, 120), scaled(frameSize.height(), 90, 68)};
}

// Returned as top, left, bottom, right. For a 1920 x 1080 frame at the origin with a visible part
// 1016 high from y 40, the top is 1080 - 1056 = 24 and the bottom 40.
EdgeInsets DisplayManager::safeInsets(const QRectF& frame, const QRectF& visibleFrame)
{
    // y grows upwards: the top edge is the larger y.
    const auto maxX = [](const QRectF& r) { return r.x() + r.width(); };
    const auto maxY = [](const QRectF& r) { return r.y() + r.height(); };
    return {maxY(frame) - maxY(visibleFrame), visibleFrame.x() - frame.x(), visibleFrame.y() - frame.y(),
            maxX(frame) - maxX(visibleFrame)};
}

} // namespace halcyonite
