#pragma once
// What the frame loop asks of the engine around it. The engine is the
// real host (renderer, display manager, overlays, preview); tests give a host
// of their own to run the loop's rules without a GPU or a window.
//
// Every call comes from the render thread. The window calls must only queue
// their work to the main thread and return.

#include "engine/DisplaySurface.h"
#include "settings/SettingsSnapshot.h"

#include <cstdint>
#include <vector>

namespace halcyonite {

struct FrameContext;

struct VisibilityChange {
    std::uint32_t displayID = 0;
    bool visible = false;

    friend bool operator==(const VisibilityChange&, const VisibilityChange&) = default;
};

class FrameLoopHost {
public:
    virtual ~FrameLoopHost() = default;

    // The settings store's latest snapshot (copied under its lock).
    virtual SharedSettingsSnapshot latestSnapshot() = 0;
    // Brings the video, ticker and garden overlays in line with the snapshot.
    virtual void syncOverlays(const SharedSettingsSnapshot& snapshot) = 0;
    // One preview frame, when a preview is attached; true while the preview
    // wants every tick (attached, and the theme has one).
    virtual bool renderPreview(const SharedSettingsSnapshot& snapshot, float dt) = 0;

    // The display manager's surfaces and their revision, taken together.
    virtual DisplaySurfaceTable surfaces() = 0;

    // The renderer's shared field: start over / follow the display list.
    virtual void resetSharedField() = 0;
    virtual void prepareSharedField(const std::vector<DisplaySurface>& surfaces) = 0;
    // Whether the display's window can take a frame: it has given back a
    // drawable to draw into (it holds two, the frame it shows and the one it
    // has yet to show, until it shows the newer one), and no frame waits for
    // its next repaint. A drawable given back, or a waiting frame shown,
    // wakes the loop.
    virtual bool hasFreeDrawable(const DisplaySurface& surface) = 0;
    // True when the frame reached the display's window; false when the
    // renderer skipped it (no field resources yet, say).
    virtual bool renderDisplay(const DisplaySurface& surface, const FrameContext& frame) = 0;

    // The pointer's next motion is to be told to the loop
    // (FrameLoop::notePointerMoved); returns once any motion from now on will
    // be. Called only where the loop follows the pointer's events.
    virtual void armPointerMotion() = 0;

    // A tick found nothing to draw on the desktop: the wallpaper switched
    // off, no screen, or every display switched off or covered. Whoever
    // waits for the desktop's first picture need not wait for it. Only
    // queues work to the main thread.
    virtual void noteNothingToShow() {}

    // Queued to the main thread.
    virtual void setAllWindowsVisible(bool visible) = 0;
    virtual void applyVisibilityChanges(std::vector<VisibilityChange> changes) = 0;
    virtual void applyGridScale(float scale) = 0;
};

} // namespace halcyonite
