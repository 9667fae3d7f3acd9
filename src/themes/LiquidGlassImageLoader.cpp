/*
 * Runs image reads on a serial queue and hands the newest result back through a mutex-guarded
 * state shared with the queued jobs. Each request takes a new generation number, and its job
 * compares that number with the latest both before and after reading. A job that was replaced
 * leaves no result and does not mark the state settled, so a waiter keeps waiting for the newest
 * one.
 */
#include "themes/LiquidGlassImageLoader.h"

#include <fmt/format.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/ImageFileGuard.h"
#include "platform/Log.h"

namespace halcyonite {

struct LiquidGlassImageLoader::State {
    mutable std::mutex lock;
    mutable std::condition_variable settled;
    std::uint64_t latest = 0;   // the request that counts
    std::uint64_t finished = 0; // the last request read (or given up)
    std::optional<Decoded> decoded;
};

LiquidGlassImageLoader::LiquidGlassImageLoader(int maxSide)
    : maxSide_(std::max(maxSide, 1)),
      state_(std::make_shared<State>()),
      queue_("halcyonite.liquidglass.image", platform::QueuePriority::utility)
{}

LiquidGlassImageLoader::~LiquidGlassImageLoader()
{
    // Requests still waiting are skipped; the queue's destructor waits for a
    // decode already running.
    cancel();
}

void LiquidGlassImageLoader::request(const QString& path)
{
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(state_->lock);
        generation = ++state_->latest;
        state_->decoded.reset();
    }
    // The job holds its own reference to the state and copies of the path and size, so it does not
    // reach through `this`.
    queue_.async([state = state_, generation, path, maxSide = maxSide_] {
        {
            std::lock_guard guard(state->lock);
            if (state->latest != generation)
                return; // replaced before it started
        }
        // Read without the lock held, so request, cancel and takeDecoded need not wait for the
        // decoder.
        auto picture = platform::ImageFileGuard::readImage(path, platform::ImageFileGuard::defaultSizeCap, maxSide);
        if (!picture)
            platform::log::info(fmt::format("Liquid glass image not shown: {}", picture.error()));
        std::lock_guard guard(state->lock);
        if (state->latest != generation)
            return;
        state->decoded = Decoded{path, picture ? std::move(picture->image) : QImage()};
        state->finished = generation;
        state->settled.notify_all();
    });
}

void LiquidGlassImageLoader::cancel()
{
    std::lock_guard guard(state_->lock);
    // With latest at 3, both become 4: job 3 no longer matches, and nothing is pending.
    state_->finished = ++state_->latest;
    state_->decoded.reset();
    state_->settled.notify_all();
}

std::optional<LiquidGlassImageLoader::Decoded> LiquidGlassImageLoader::takeDecoded()
{
    std::lock_guard guard(state_->lock);
    std::optional<Decoded> taken = std::move(state_->decoded);
    // Moving from an optional leaves it engaged; without this reset the next call would hand back
    // a moved-from picture.
    state_->decoded.reset();
    return taken;
}

bool LiquidGlassImageLoader::isPending() const
{
    std::lock_guard guard(state_->lock);
    return state_->finished != state_->latest;
}

bool LiquidGlassImageLoader::waitUntilSettled(std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(state_->lock);
    return state_->settled.wait_for(guard, timeout, [&] { return state_->finished == state_->latest; });
}

} // namespace halcyonite
