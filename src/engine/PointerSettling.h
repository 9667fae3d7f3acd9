#pragma once
// Whether the picture under a pointer that stopped has settled, by the time
// since its last motion rather than by frames drawn since: at a few frames a
// second (a loaded machine, software GL) a count of frames would keep the
// desktop drawing for tens of seconds after the pointer stopped.
//
// Settled once the pointer has not moved for settleTime and one frame was
// drawn after the sample that last saw it move (the cursor filters, which
// follow time, have closed on the pointer by then, so the picture left
// standing shows the pointer where it stopped). The frame loop lets a theme
// that rests under a still pointer rest on this, or on a low activity score,
// whichever comes first.
//
// Plain logic on the frame loop's monotonic seconds. Render thread only.

#include <QVector2D>

#include <limits>
#include <optional>

namespace halcyonite {

class PointerSettling {
public:
    static constexpr double settleTime = 1.5; // s

    // A cursor sample taken at `now`.
    void noteSample(QVector2D position, double now);
    // A frame drawn at `now` with the latest sample.
    void noteFrameDrawn(double now);
    bool settled(double now) const;

private:
    std::optional<QVector2D> lastPosition_;
    double lastMotion_ = -std::numeric_limits<double>::infinity();
    bool drawnSinceMotion_ = false;
};

} // namespace halcyonite
