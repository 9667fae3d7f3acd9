/*
 * Builds a render key from the inputs and produces the page's HTML only when that key differs from
 * the last one.
 */
#include "ui/gizmos/GardenPlantPreviewLoader.h"

namespace halcyonite::ui {

GardenPlantHTML::RenderCacheKey GardenPlantPreviewInputs::renderCacheKey() const
{
    return GardenPlantHTML::renderCacheKey(plant, vaseColor, renderMode, animationsEnabled, breezePower,
                                           leafGrowthScale);
}

std::optional<QString> GardenPlantPreviewLoader::pageToLoad(const GardenPlantPreviewInputs& inputs)
{
    GardenPlantHTML::RenderCacheKey key = inputs.renderCacheKey();
    // An empty optional equals no key, so the first call always yields a page.
    if (lastRenderCacheKey_ == key)
        return std::nullopt;
    lastRenderCacheKey_ = std::move(key);
    // The builder clamps the unclamped values as the key did.
    return GardenPlantHTML::document(inputs.plant, inputs.vaseColor, inputs.renderMode, inputs.animationsEnabled,
                                     inputs.breezePower, inputs.leafGrowthScale);
}

RGBColor GardenPlantPreviewLoader::pageColor(const QColor& colour)
{
    if (!colour.isValid())
        return {1.0f, 1.0f, 1.0f};
    // A colour held in another model, such as HSV, is converted before its components are read.
    const QColor rgb = colour.toRgb();
    return {float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF())};
}

} // namespace halcyonite::ui
