#pragma once
// The wallpaper engine as the application shell drives it: made and started
// once when launch completes, suspended for sleep, resumed on wake and on
// activation, shut down at quit. The wallpaper engine is the real one
// (RunningEngineHandle); tests stand in their own.

#include <QImage>

#include <functional>
#include <optional>

class QObject;

namespace halcyonite {

class WallpaperEngine;

class EngineHandle {
public:
    virtual ~EngineHandle() = default;

    virtual void start() = 0;
    virtual void suspendRendering() = 0;
    virtual void resumeRendering(bool force) = 0;
    // Once, at quit; returns at once.
    virtual void shutdown() = 0;
    // A still of the wallpaper for a saved scene's preview; may wait up to
    // a second, so not on the main thread.
    virtual std::optional<QImage> captureSnapshotImage() = 0;
    // Calls `shown` on the main thread once the desktop shows the engine's
    // first picture (at once if it already does), or once the engine finds
    // it has none to show (the wallpaper switched off, every display switched
    // off or covered), unless `context` is gone by then. A stand-in without
    // a desktop calls it at once.
    virtual void whenFirstPictureShown(QObject* context, std::function<void()> shown)
    {
        (void)context;
        shown();
    }

    // The engine behind it, for the main window's live preview; none
    // for a stand-in.
    virtual WallpaperEngine* engine() { return nullptr; }
};

} // namespace halcyonite
