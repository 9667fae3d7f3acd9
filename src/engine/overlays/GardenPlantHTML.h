#pragma once
// The page of one potted garden plant, as HTML text for a transparent web
// view: the pot, the plant and its face in one inline SVG drawing (view box
// 0 0 100 120, centred), CSS variables carrying the plant's parameters, and
// two animations (the plant sways with the breeze, the mouth deepens its
// smile now and then). The settings window's plant previews and the desktop
// garden use the same page, so a plant looks the same in both.
//
// Hosts pause and resume a loaded page without rebuilding it by setting the
// inline animation play state of the elements of the classes "plant-leaves"
// and "mouth".
//
// Pages are cached process-wide by their quantised inputs (RenderCacheKey):
// plant, render mode, pot colour to 1/255, breeze and leaf growth to 1/1000
// after clamping, and the animations flag. The cache holds at most 512 pages
// and is emptied as a whole when full. Safe to call from any thread.
//
// Inputs that are not finite are replaced before they are quantised: the
// breeze and the leaf growth by the garden's defaults, a pot colour with a
// non-finite component by white, as a colour that cannot be shown would be.

#include "settings/ColorComponents.h"
#include "settings/GardenPlantStyle.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyonite {

class GardenPlantHTML {
public:
    // Only the drawing's size differs: the board fills the view, the
    // catalogue draws at 108 % and lets the page clip.
    enum class RenderMode { board, catalog };

    struct RenderCacheKey {
        std::string plantRawValue;
        int renderModeRawValue = 0; // 0 board, 1 catalog
        std::uint8_t potR = 0;
        std::uint8_t potG = 0;
        std::uint8_t potB = 0;
        int breezeMilli = 0;
        int leafGrowthMilli = 0;
        bool animationsEnabled = true;

        friend bool operator==(const RenderCacheKey&, const RenderCacheKey&) = default;
    };

    static constexpr std::size_t pageCacheCapacity = 512;

    static QString document(GardenPlantStyle plant, RGBColor vaseColor, RenderMode renderMode, bool animationsEnabled,
                            float breezePower, float leafGrowthScale);

    // The key of the page the same inputs give; a preview keeps the last one
    // and reloads its web view only when it changes.
    static RenderCacheKey renderCacheKey(GardenPlantStyle plant, RGBColor vaseColor, RenderMode renderMode,
                                         bool animationsEnabled, float breezePower, float leafGrowthScale);

    // The pot's rim: the plant's dark tint when the pot has the plant's own
    // light tint, else the pot colour darkened to 80 %.
    static RGBColor potRimColor(GardenPlantStyle plant, RGBColor vase);
    // "#RRGGBB", upper-case, each component rounded from 0…1 to 0…255.
    static std::string hexString(RGBColor colour);

    // Stores a page under its key, emptying the cache first when it is full.
    static void storePage(const QString& page, const RenderCacheKey& key);
    static std::size_t cachedPageCount();

    // The artwork fragments the page places in its drawing.
    static std::string leavesMarkup(GardenPlantStyle plant);
    static std::string faceMarkup(GardenPlantStyle plant, std::string_view smileClass);
};

} // namespace halcyonite
