#pragma once
// The desktop window of one display: frameless, click-through, below every
// other window, on every workspace and out of the taskbar and pager (see
// DesktopWindowHints), covering its screen exactly. Its scene is one
// DisplaySurfaceContainer. Made hidden; the display manager shows and hides it.
//
// The window never holds the main thread for one of its frames: an update
// asked for while its scene graph's thread is still drawing waits for that
// frame to end (UpdateRequestGate), and the engine's frame is waited for as
// the window renders, not as it syncs (DrawableItem).

#include "engine/UpdateRequestGate.h"
#include "platform/ScreenDescription.h"

#include <QQuickWindow>

#include <atomic>

namespace halcyonite {

class DisplaySurfaceContainer;

class BackgroundDisplayWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit BackgroundDisplayWindow(const platform::ScreenDescription& screen);
    ~BackgroundDisplayWindow() override;

    DisplaySurfaceContainer* container() const { return container_; }
    // Shows the window below every other one, marked as the desktop's own.
    void showOnDesktop();
    // Moves and sizes the window onto the screen (a new resolution, a moved
    // screen); it stays shown or hidden as it was.
    void place(const platform::ScreenDescription& screen);

    // Windows of this class in existence (the leak check of screen changes).
    static int liveCount();

signals:
    // Once, from the scene graph's thread, after the first swap that showed
    // a frame of the engine (not only the window's transparent clear).
    void firstPictureSwapped();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DisplaySurfaceContainer* container_;
    UpdateRequestGate updateGate_;
    std::atomic<bool> pictureSwapped_{false};
    // The engine's frames the window had taken in at its last swap; read on
    // the scene graph's thread only.
    quint64 shownAtLastSwap_ = 0;
};

} // namespace halcyonite
