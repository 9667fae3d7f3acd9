#pragma once
// The garden of one desktop window: the plant and watering-can web views in
// the window's garden slot, driven by a GardenOverlay.
//
// The views are made the first time the garden is shown on the window and
// let go a while after the garden theme is left (see OverlayViewLifetime);
// they live in the window's garden slot and go with the window.
//
//     DesktopGardenOverlay::install(displayManager);   // once, before start
//
// installs the display manager's garden hook: every garden state it is given
// (and every rebuild) reaches each window's garden. Main thread.

#include "engine/OverlayViewLifetime.h"
#include "ui/components/GardenOverlay.h"
#include "ui/components/GardenOverlayViews.h"

#include <QObject>

#include <memory>

namespace halcyonite {

class BackgroundDisplayWindow;
class DisplayManager;
struct DisplayOverlayStates;

class DesktopGardenOverlay : public QObject, private GardenOverlayViews {
    Q_OBJECT

public:
    // Sets the display manager's garden hook and shows its current state.
    static void install(DisplayManager& manager);

    static void sync(BackgroundDisplayWindow& window, const DisplayOverlayStates& states);
    // The window's garden; none before the first sync.
    static DesktopGardenOverlay* of(const BackgroundDisplayWindow& window);
    ~DesktopGardenOverlay() override;

    // None while there are no views.
    GardenOverlay* overlay() const { return overlay_.get(); }

private:
    DesktopGardenOverlay(BackgroundDisplayWindow& window);
    void apply(const DisplayOverlayStates& states);

    // GardenOverlayViews
    std::unique_ptr<GardenOverlayWebView> makePlantView(std::function<void()> loadFinished) override;
    std::unique_ptr<GardenOverlayWebView> makeCanView(std::function<void()> loadFinished) override;
    void setOverlayHidden(bool hidden) override;

    BackgroundDisplayWindow& window_;
    OverlayViewLifetime lifetime_;
    std::unique_ptr<GardenOverlay> overlay_;
};

} // namespace halcyonite
