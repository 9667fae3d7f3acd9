#pragma once
// Two sizes of the garden board, the desktop in miniature:
//
// - boardHeight: how tall the garden panel makes the board so its largest
//   plant fits: 220 points, plus 112 for each unit of the largest scale above
//   1, scales clamped to 0.55...1.8 as 32-bit floats (the stored type). A
//   scale that is not a finite number is skipped.
// - referenceScreenSize: the desktop the board stands for, so plant sizes in
//   points become fractions of it: the largest screen width and, separately,
//   the largest screen height among screens of positive size, 1920 by 1080
//   without one. The board asks at every step of a drag, so the answer is
//   kept for one second in one process-wide cache behind one mutex; the
//   screens are read outside the lock, so two callers may both read them and
//   the later store wins.
//
// The screens and the clock are sources the application (or a test) sets:
//
//     GardenBoardPicker::setScreenSource(GardenBoardPicker::screensOf(screenList)); // else Qt's
//     const QSizeF desktop = GardenBoardPicker::referenceScreenSize();

#include <QSizeF>

#include <chrono>
#include <functional>
#include <span>
#include <vector>

#include "settings/GardenParameters.h"

namespace halcyonite::platform {
class ScreenList;
}

namespace halcyonite::ui {

class GardenBoardPicker {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The frame size of every screen.
    using ScreenSource = std::function<std::vector<QSizeF>()>;

    static double boardHeight(std::span<const GardenInstance> instances);

    static QSizeF referenceScreenSize();
    // The largest width and height of the sizes, taken independently.
    static QSizeF largestScreenSize(std::span<const QSizeF> sizes);

    // Where screens come from; none set: Qt's screens, if any.
    static void setScreenSource(ScreenSource source);
    // The frames of a platform screen list, which must outlive the source.
    static ScreenSource screensOf(const platform::ScreenList& list);
    // The steady clock unless a test sets its own; an empty clock restores it.
    static void setClock(Clock clock);
    // Forgets the kept size (tests, and a changed source).
    static void clearCache();
};

} // namespace halcyonite::ui
