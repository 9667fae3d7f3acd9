/*
 * Derives the can's colour texts from the given colour and builds a page only when the body text
 * differs from the remembered one.
 */
#include "ui/gizmos/GardenWateringCanPreviewLoader.h"

#include "engine/overlays/WateringCanHTML.h"

namespace halcyonite::ui {

std::optional<QString> GardenWateringCanPreviewLoader::pageToLoad(RGBColor canColor)
{
    const WateringCanHTML::CanColors colours = WateringCanHTML::canColors(canColor);
    if (colours.bodyHex == lastBodyHex_)
        return std::nullopt;
    // Remembered before the page is handed out, so an immediate second call with the same colour
    // returns none.
    lastBodyHex_ = colours.bodyHex;
    return WateringCanHTML::documentFor(canColor);
}

} // namespace halcyonite::ui
