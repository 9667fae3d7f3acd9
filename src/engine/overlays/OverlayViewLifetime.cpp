/*
 * Follows the overlay's state with one flag and a single-shot timer, making views on demand and
 * releasing them late.
 */
#include "engine/overlays/OverlayViewLifetime.h"

namespace halcyonite {

OverlayViewLifetime::OverlayViewLifetime(std::function<void()> make, std::function<void()> release,
                                         std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent), make_(std::move(make)), release_(std::move(release))
{
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Cleared before the callback, so code it runs already sees no views.
        hasViews_ = false;
        release_();
    });
}

bool OverlayViewLifetime::follow(bool chosen, bool enabled)
{
    if (!hasViews_) {
        if (!chosen || !enabled)
            return false; // nothing to show, and no page is made for nothing
        make_();
        hasViews_ = true;
    }
    // A running timer is not restarted, so repeated calls cannot postpone the release.
    if (chosen)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
    return true;
}

} // namespace halcyonite
