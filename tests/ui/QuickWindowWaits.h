#pragma once
// Checked waits on a Qt Quick window's frames, for tests that would
// otherwise wait a fixed time for a view to lay out or to come to rest. In
// short steps, as a view may hold web pages (support/ProcessEventsUntil.h).

#include "support/ProcessEventsUntil.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QQuickWindow>

#include <chrono>
#include <utility>

namespace halcyonite::testing {

// Waits until `window` has drawn a frame begun after this call: by then its
// items are laid out (polished) and the events posted before it have run. A
// frame already under way when called was polished before, so two are
// awaited. Frames are told from the render thread, hence the queued count.
inline bool waitForFrame(QQuickWindow* window, int timeoutMs = 5000)
{
    if (!window)
        return false;
    int frames = 0;
    QObject counter;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &counter, [&] { ++frames; }, Qt::QueuedConnection);
    for (int round = 1; round <= 2; ++round) {
        window->update();
        if (!test::processEventsUntil([&] { return frames >= round; }, std::chrono::milliseconds(timeoutMs)))
            return false;
    }
    return true;
}

// Waits until two pictures of `window` a frame apart match: what animates
// has come to rest. For photographs taken after a change that animates
// (colours after an appearance switch, a sheet coming in).
inline bool waitForStillPicture(QQuickWindow* window, int timeoutMs = 5000)
{
    if (!window)
        return false;
    QElapsedTimer waited;
    waited.start();
    QImage before = window->grabWindow();
    while (waited.elapsed() < timeoutMs) {
        if (!waitForFrame(window, timeoutMs))
            return false;
        QImage now = window->grabWindow();
        if (!now.isNull() && now == before)
            return true;
        before = std::move(now);
    }
    return false;
}

} // namespace halcyonite::testing
