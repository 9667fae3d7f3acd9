/*
 * Computes the board's height from plant scales and the desktop size from screen sizes, the latter
 * through a short-lived cache. The state its static methods share sits in one function-local
 * object behind a mutex. A lookup that misses the cache takes the lock twice: first to test the
 * cache and copy the screen source, then to store the result, with the screens read in between.
 */
#include "ui/gizmos/GardenBoardPicker.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/ScreenList.h"

#include <QGuiApplication>
#include <QScreen>

namespace halcyonite::ui {

namespace {

constexpr float kMinimumScale = 0.55f;
constexpr float kMaximumScale = 1.8f;
constexpr double kBaseHeight = 220;
constexpr double kHeightPerScale = 112;
constexpr auto kCacheLifetime = std::chrono::seconds(1);

struct Cache {
    std::optional<QSizeF> size;
    std::chrono::steady_clock::time_point computedAt;
};

// The cache and the sources, each under the one lock, held only to read or
// store.
struct Shared {
    std::mutex lock;
    Cache cache;
    GardenBoardPicker::ScreenSource screens;
    GardenBoardPicker::Clock clock;
};

// Without a source set: the screens as Qt reports them, when there is a GUI.
std::vector<QSizeF> qtScreenSizes()
{
    std::vector<QSizeF> sizes;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (QScreen* screen : QGuiApplication::screens())
            sizes.push_back(screen->geometry().size());
    }
    return sizes;
}

Shared& shared()
{
    // Built on first use, so a caller that runs during static initialisation finds it ready.
    static Shared state;
    return state;
}

} // namespace

double GardenBoardPicker::boardHeight(std::span<const GardenInstance> instances)
{
    std::optional<float> largest;
    for (const GardenInstance& plant : instances) {
        // Skipped before clamping, since an infinite scale would otherwise clamp to 1.8 and
        // stretch the board.
        if (!std::isfinite(plant.scale))
            continue;
        const float scale = std::max(std::min(plant.scale, kMaximumScale), kMinimumScale);
        largest = largest ? std::max(*largest, scale) : scale;
    }
    // A largest scale of 1.5 gives 220 + 0.5 * 112 = 276; a largest scale of 1 or less leaves 220.
    const double extra = largest ? std::max(0.0, (double(*largest) - 1.0) * kHeightPerScale) : 0.0;
    return kBaseHeight + extra;
}

QSizeF GardenBoardPicker::largestScreenSize(std::span<const QSizeF> sizes)
{
    std::optional<double> width;
    std::optional<double> height;
    for (const QSizeF& size : sizes) {
        // Negated so that a NaN dimension is rejected too.
        if (!(size.width() > 0) || !(size.height() > 0))
            continue;
        // A 1920 by 1080 and a 1080 by 1920 screen together give 1920 by 1920.
        width = std::max(width.value_or(size.width()), size.width());
        height = std::max(height.value_or(size.height()), size.height());
    }
    return {width.value_or(1920.0), height.value_or(1080.0)};
}

QSizeF GardenBoardPicker::referenceScreenSize()
{
    Shared& state = shared();
    ScreenSource screens;
    std::chrono::steady_clock::time_point now;
    {
        std::lock_guard guard(state.lock);
        // The clock runs under the lock, so it must not call a method that takes the lock again:
        // the mutex is not recursive.
        now = state.clock ? state.clock() : std::chrono::steady_clock::now();
        if (state.cache.size && now - state.cache.computedAt <= kCacheLifetime)
            return *state.cache.size;
        // Copied so that the source can be called after the lock is released, even if another
        // thread replaces it meanwhile.
        screens = state.screens;
    }
    const std::vector<QSizeF> sizes = screens ? screens() : qtScreenSizes();
    const QSizeF size = largestScreenSize(sizes);
    std::lock_guard guard(state.lock);
    // The age counts from before the screens were read, so a slow read uses up part of the
    // lifetime.
    state.cache = {size, now};
    return size;
}

void GardenBoardPicker::setScreenSource(ScreenSource source)
{
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    state.screens = std::move(source);
    state.cache = {};
}

GardenBoardPicker::ScreenSource GardenBoardPicker::screensOf(const platform::ScreenList& list)
{
    return [&list] {
        std::vector<QSizeF> sizes;
        for (const platform::ScreenDescription& screen : list.screens())
            sizes.push_back(screen.frame.size());
        return sizes;
    };
}

void GardenBoardPicker::setClock(Clock clock)
{
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    state.clock = std::move(clock);
}

void GardenBoardPicker::clearCache()
{
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    state.cache = {};
}

} // namespace halcyonite::ui
