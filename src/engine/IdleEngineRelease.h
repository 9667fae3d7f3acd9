#pragma once
// Which themes have gone undrawn long enough for the renderer to let their
// engines (or, for a theme sharing an engine, its pipeline) go. On software
// GL everything an engine made is the process's own memory, tens of
// megabytes a theme, so a tour of the themes would otherwise keep every one
// of them for the rest of the run. Within the delay a switch back costs
// nothing; after it the theme rebuilds on its next frame, as on its first.
//
// Plain logic on a time the caller passes in: the renderer reads its clock
// once a frame; tests pass their own times.

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "settings/Theme.h"

namespace halcyonite {

class IdleEngineRelease {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::milliseconds standardDelay{10000};

    explicit IdleEngineRelease(std::chrono::steady_clock::duration delay = standardDelay);

    // `theme` drew a frame (or had its engine built) at `now`.
    void drawn(Theme theme, TimePoint now);
    // The themes drawn before but not within the delay up to `now`, each
    // given once until it is drawn again. Nothing is looked at before the
    // earliest moment one can be due, so a frame pays a comparison.
    std::vector<Theme> takeDue(TimePoint now);
    // Drawn, and not yet given by takeDue.
    bool isLive(Theme theme) const;

private:
    std::chrono::steady_clock::duration delay_;
    std::array<std::optional<TimePoint>, EnumTraits<Theme>::cases.size()> lastDrawn_{};
    std::optional<TimePoint> nextLook_; // never later than the earliest due moment
};

} // namespace halcyonite
