#pragma once
// Decides when a plant preview's web view loads a page: one loader per
// web view remembers the key of the page it last loaded, and a change of the
// inputs loads a page only when the key changes. The key quantises what the
// page shows (colour bytes, thousandths of the clamped breeze and growth), so
// a redraw of the settings window, a breeze of 7 after 5 (both clamp to 5) or
// a growth of 0.6 after 0.5 (both clamp to 0.7) keep the running page and its
// animations, while a new plant, pot byte, render mode or animations flag
// loads once.
//
//     GardenPlantPreviewLoader loader;      // one per web view
//     if (auto page = loader.pageToLoad(inputs))
//         view.loadHtml(*page);

#include "engine/overlays/GardenPlantHTML.h"

#include <QColor>
#include <QString>

#include <optional>

namespace halcyonite::ui {

struct GardenPlantPreviewInputs {
    GardenPlantStyle plant = GardenPlantStyle::corgi;
    RGBColor vaseColor{1.0f, 1.0f, 1.0f};
    float breezePower = 1.6f;
    float leafGrowthScale = 1.0f;
    GardenPlantHTML::RenderMode renderMode = GardenPlantHTML::RenderMode::board;
    bool animationsEnabled = true;

    GardenPlantHTML::RenderCacheKey renderCacheKey() const;
};

class GardenPlantPreviewLoader {
public:
    // The page the web view should load for `inputs`, or none when it already
    // shows the page of the same key. A page returned counts as loaded.
    std::optional<QString> pageToLoad(const GardenPlantPreviewInputs& inputs);

    const std::optional<GardenPlantHTML::RenderCacheKey>& lastRenderCacheKey() const { return lastRenderCacheKey_; }

    // A colour of the views as the page's sRGB components; one that is not a
    // valid colour is white, for the key and the page alike.
    static RGBColor pageColor(const QColor& colour);

private:
    std::optional<GardenPlantHTML::RenderCacheKey> lastRenderCacheKey_;
};

} // namespace halcyonite::ui
