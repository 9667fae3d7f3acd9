#pragma once
// The garden on one display: a web view per planted instance and one for the
// watering can, placed from the garden's positions and scales.
//
//   plants   one view per instance index, made when the index first shows;
//            views of indices beyond the instances are dropped. A view
//            reloads its page only when the plant's page key changes (plant,
//            pot colour to 1/255, breeze and leaf growth to 1/1000; pages come
//            from the process-wide cache) or its page was lost with its
//            process, and moves only when its snapped
//            frame moved by more than half a device pixel. Suppressing plant
//            animations pauses the leaves and mouths through their inline
//            play state, without a reload.
//   can      made the first time the can is visible; its page stays for the
//            view's life (loaded again only once lost with its process) and
//            only its frame, visibility and colour variables change. The
//            water always flows.
//
// Every state script answers with a status; one that failed (for example on
// a page still loading) is sent again on the next update or when the page
// has loaded.
//
// Hidden (another theme, or the wallpaper off): every view is hidden with
// the overlay and kept as it is; the owner destroys the overlay to let them
// go. Main thread.

#include "engine/overlays/GardenOverlayViews.h"
#include "engine/overlays/GardenPlantHTML.h"
#include "settings/Theme.h"
#include "settings/GardenParameters.h"

#include <QSizeF>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace halcyonite {

class GardenOverlay {
public:
    struct PlantState {
        std::unique_ptr<GardenOverlayWebView> view;
        std::optional<GardenPlantHTML::RenderCacheKey> lastRenderKey;
        std::optional<QRectF> lastFrame;
        bool lastAnimationsEnabled = true;
        bool needsAnimationStateReapply = false;
    };

    struct CanState {
        std::unique_ptr<GardenOverlayWebView> view;
        bool lastVisible = false;
        std::optional<QRectF> lastFrame;
        bool lastWaterFlowPaused = false;
        bool needsWaterFlowStateReapply = false;
        std::string lastBodyHex = "#f29b9b";
        std::string lastLidHex = "#f8a3a3";
        bool needsColorReapply = false;
    };

    explicit GardenOverlay(GardenOverlayViews& views);
    ~GardenOverlay();
    GardenOverlay(const GardenOverlay&) = delete;
    GardenOverlay& operator=(const GardenOverlay&) = delete;

    // display: the display's size in points; backingScale: of its window.
    void update(Theme theme, const GardenParameters& garden, bool isEnabled, const QSizeF& display,
                double backingScale);

    std::size_t plantViewCount() const { return plants_.size(); }
    const PlantState* plant(int index) const;
    const CanState* can() const { return can_.get(); }

private:
    void hide();
    void updatePlant(int index, const GardenInstance& instance, const GardenParameters& garden, const QSizeF& display,
                     double scale);
    void updateCan(const GardenWateringCan& can, const QSizeF& display, double scale);
    void applyAnimationState(const std::shared_ptr<PlantState>& plant);
    void plantLoadFinished(const std::shared_ptr<PlantState>& plant);
    void setWaterFlowPaused(bool paused);
    void setCanColor(const GardenWateringCan& can);
    void sendWaterFlow();
    void sendCanColors();
    void canLoadFinished();

    GardenOverlayViews& views_;
    // Shared so that answers arriving after a plant's view went find nothing.
    std::map<int, std::shared_ptr<PlantState>> plants_;
    std::shared_ptr<CanState> can_;
};

} // namespace halcyonite
