#include "engine/IdleEngineRelease.h"

#include <algorithm>

namespace halcyonite {

IdleEngineRelease::IdleEngineRelease(std::chrono::steady_clock::duration delay) : delay_(delay) {}

void IdleEngineRelease::drawn(Theme theme, TimePoint now)
{
    lastDrawn_[static_cast<std::size_t>(theme)] = now;
    // A later draw only moves a theme's due moment later: the earliest one
    // stays a moment at which looking finds nothing early.
    if (!nextLook_)
        nextLook_ = now + delay_;
}

std::vector<Theme> IdleEngineRelease::takeDue(TimePoint now)
{
    std::vector<Theme> due;
    if (!nextLook_ || now < *nextLook_)
        return due;
    nextLook_.reset();
    for (std::size_t index = 0; index < lastDrawn_.size(); ++index) {
        auto& last = lastDrawn_[index];
        if (!last)
            continue;
        const TimePoint dueAt = *last + delay_;
        if (now >= dueAt) {
            due.push_back(static_cast<Theme>(index));
            last.reset();
        } else {
            nextLook_ = nextLook_ ? std::min(*nextLook_, dueAt) : dueAt;
        }
    }
    return due;
}

bool IdleEngineRelease::isLive(Theme theme) const
{
    return lastDrawn_[static_cast<std::size_t>(theme)].has_value();
}

} // namespace halcyonite
