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
    std::uint64_t latest = 0;    // the request that counts
    std::uint64_t finished = 0;  // the last request read (or given up)
    std::optional<Decoded> decoded;
};

LiquidGlassImageLoader::LiquidGlassImageLoader(int maxSide)
    : m_maxSide(std::max(maxSide, 1)),
      m_state(std::make_shared<State>()),
      m_queue("halcyonite.liquidglass.image", platform::QueuePriority::utility)
{
}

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
        std::lock_guard guard(m_state->lock);
        generation = ++m_state->latest;
        m_state->decoded.reset();
    }
    m_queue.async([state = m_state, generation, path, maxSide = m_maxSide] {
        {
            std::lock_guard guard(state->lock);
            if (state->latest != generation)
                return; // replaced before it started
        }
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
    std::lock_guard guard(m_state->lock);
    m_state->finished = ++m_state->latest;
    m_state->decoded.reset();
    m_state->settled.notify_all();
}

std::optional<LiquidGlassImageLoader::Decoded> LiquidGlassImageLoader::takeDecoded()
{
    std::lock_guard guard(m_state->lock);
    std::optional<Decoded> taken = std::move(m_state->decoded);
    m_state->decoded.reset();
    return taken;
}

bool LiquidGlassImageLoader::isPending() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->finished != m_state->latest;
}

bool LiquidGlassImageLoader::waitUntilSettled(std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(m_state->lock);
    return m_state->settled.wait_for(guard, timeout, [&] { return m_state->finished == m_state->latest; });
}

} // namespace halcyonite
