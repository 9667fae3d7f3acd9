#pragma once
// The garden of one desktop window: the plant and watering-can web views in
// the window's garden slot, driven by a GardenOverlay (see DesktopOverlay
// for when the views are made and let go).

#include "engine/overlays/DesktopOverlay.h"
#include "engine/overlays/GardenOverlay.h"
#include "engine/overlays/GardenOverlayViews.h"

#include <memory>

namespace halcyonite {

class DesktopGardenOverlay : public DesktopOverlay, private GardenOverlayViews {
    Q_OBJECT

public:
    // Brings the window's garden in line with the states.
    static void sync(BackgroundDisplayWindow& window, const DisplayOverlayStates& states);
    // The window's garden; none before the first sync.
    static DesktopGardenOverlay* of(const BackgroundDisplayWindow& window);
    ~DesktopGardenOverlay() override;

    // None while there are no views.
    GardenOverlay* overlay() const { return overlay_.get(); }

private:
    friend class DesktopOverlay;
    explicit DesktopGardenOverlay(BackgroundDisplayWindow& window);

    // DesktopOverlay
    bool isChosen(const DisplayOverlayStates& states) const override;
    bool isEnabled(const DisplayOverlayStates& states) const override;
    void makeViews() override;
    void releaseViews() override;
    void show(const DisplayOverlayStates& states) override;

    // GardenOverlayViews
    std::unique_ptr<GardenOverlayWebView> makePlantView(std::function<void()> loadFinished) override;
    std::unique_ptr<GardenOverlayWebView> makeCanView(std::function<void()> loadFinished) override;
    void setOverlayHidden(bool hidden) override;

    std::unique_ptr<GardenOverlay> overlay_;
};

} // namespace halcyonite
