#pragma once
// When an overlay's web views are made and let go.
//
// Every web view runs a renderer process of its own, so an overlay makes its
// views only when it is first shown, and keeps them only while its theme is
// the chosen one. Leaving the theme hides the views at once (the overlay does
// that) and releases them `delay` later unless the theme is chosen again
// meanwhile: flipping through the themes and back costs no new pages.
// Switching the wallpaper off keeps the theme chosen and so keeps the views,
// hidden: switching it on again is as cheap as a pause.
//
// Main thread; each display's overlay has its own.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace halcyonite {

class OverlayViewLifetime : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds standardDelay{5000};

    OverlayViewLifetime(std::function<void()> make, std::function<void()> release,
                        std::chrono::milliseconds delay = standardDelay, QObject* parent = nullptr);

    // Called with every state the overlay is given. chosen: the overlay's
    // theme is the chosen one; enabled: the wallpaper is on. Makes the views
    // when they are first shown; true when they exist after the call and
    // should be given the state.
    bool follow(bool chosen, bool enabled);
    bool hasViews() const { return hasViews_; }
    bool isReleasePending() const { return timer_.isActive(); }

private:
    std::function<void()> make_;
    std::function<void()> release_;
    QTimer timer_;
    bool hasViews_ = false;
};

} // namespace halcyonite
