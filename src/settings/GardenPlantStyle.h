#pragma once
// The plant of a garden instance. Stored by raw value text in
// GardenParameters::Instance::plantRawValue and, on its own, as one JSON
// string (toJson / fromJson of JsonCoding.h).
//
// Each plant brings its pot colour (lightTint) and the darker shade paired
// with it (darkTint). The cacti reuse the pairs of earlier plants on purpose.

#include "settings/ColorComponents.h"
#include "settings/EnumTable.h"

namespace halcyonite {

enum class GardenPlantStyle {
    corgi,
    mochi,
    pebble,
    nori,
    boba,
    pippin,
    tofu,
    sprig,
    tully,
    pocky,
    olive,
    minty,
    cactusSaguaro,
    cactusBarrel,
    cactusPricklyPear,
    cactusPillars,
    cactusAstrophytum,
    cactusSegmented,
};

template <>
struct EnumTraits<GardenPlantStyle> {
    static constexpr std::array cases{
        EnumCase{GardenPlantStyle::corgi, "corgi", "Corgi"},
        EnumCase{GardenPlantStyle::mochi, "mochi", "Mochi"},
        EnumCase{GardenPlantStyle::pebble, "pebble", "Pebble"},
        EnumCase{GardenPlantStyle::nori, "nori", "Nori"},
        EnumCase{GardenPlantStyle::boba, "boba", "Boba"},
        EnumCase{GardenPlantStyle::pippin, "pippin", "Pippin"},
        EnumCase{GardenPlantStyle::tofu, "tofu", "Tofu"},
        EnumCase{GardenPlantStyle::sprig, "sprig", "Sprig"},
        EnumCase{GardenPlantStyle::tully, "tully", "Tully"},
        EnumCase{GardenPlantStyle::pocky, "pocky", "Pocky"},
        EnumCase{GardenPlantStyle::olive, "olive", "Olive"},
        EnumCase{GardenPlantStyle::minty, "minty", "Minty"},
        EnumCase{GardenPlantStyle::cactusSaguaro, "cactusSaguaro", "Saguaro"},
        EnumCase{GardenPlantStyle::cactusBarrel, "cactusBarrel", "Barrel"},
        EnumCase{GardenPlantStyle::cactusPricklyPear, "cactusPricklyPear", "Prickly Pear"},
        EnumCase{GardenPlantStyle::cactusPillars, "cactusPillars", "Pillars"},
        EnumCase{GardenPlantStyle::cactusAstrophytum, "cactusAstrophytum", "Astrophytum"},
        EnumCase{GardenPlantStyle::cactusSegmented, "cactusSegmented", "Segmented"},
    };
};

struct GardenPlantTints {
    RGBColor light;
    RGBColor dark;
};

namespace garden_detail {
// Rows in GardenPlantStyle declaration order.
inline constexpr std::array<GardenPlantTints, 18> plantTints{{
    {RGBColor::fromBytes(248, 218, 159), RGBColor::fromBytes(232, 194, 129)}, // corgi
    {RGBColor::fromBytes(247, 205, 146), RGBColor::fromBytes(195, 92, 68)},   // mochi
    {RGBColor::fromBytes(156, 210, 190), RGBColor::fromBytes(117, 181, 158)}, // pebble
    {RGBColor::fromBytes(248, 198, 136), RGBColor::fromBytes(231, 165, 82)},  // nori
    {RGBColor::fromBytes(195, 219, 159), RGBColor::fromBytes(156, 191, 133)}, // boba
    {RGBColor::fromBytes(246, 184, 125), RGBColor::fromBytes(210, 124, 73)},  // pippin
    {RGBColor::fromBytes(239, 175, 115), RGBColor::fromBytes(203, 119, 66)},  // tofu
    {RGBColor::fromBytes(195, 160, 122), RGBColor::fromBytes(149, 114, 86)},  // sprig
    {RGBColor::fromBytes(248, 207, 146), RGBColor::fromBytes(210, 166, 99)},  // tully
    {RGBColor::fromBytes(204, 100, 83), RGBColor::fromBytes(167, 66, 53)},    // pocky
    {RGBColor::fromBytes(158, 214, 194), RGBColor::fromBytes(113, 181, 156)}, // olive
    {RGBColor::fromBytes(236, 162, 126), RGBColor::fromBytes(200, 91, 65)},   // minty
    {RGBColor::fromBytes(236, 162, 126), RGBColor::fromBytes(200, 91, 65)},   // cactusSaguaro (as minty)
    {RGBColor::fromBytes(156, 210, 190), RGBColor::fromBytes(117, 181, 158)}, // cactusBarrel (as pebble)
    {RGBColor::fromBytes(248, 218, 159), RGBColor::fromBytes(232, 194, 129)}, // cactusPricklyPear (as corgi)
    {RGBColor::fromBytes(239, 175, 115), RGBColor::fromBytes(203, 119, 66)},  // cactusPillars (as tofu)
    {RGBColor::fromBytes(204, 100, 83), RGBColor::fromBytes(167, 66, 53)},    // cactusAstrophytum (as pocky)
    {RGBColor::fromBytes(195, 219, 159), RGBColor::fromBytes(156, 191, 133)}, // cactusSegmented (as boba)
}};
static_assert(plantTints.size() == caseCount<GardenPlantStyle>());
} // namespace garden_detail

// The plant's own pot colour.
constexpr RGBColor lightTint(GardenPlantStyle style)
{
    return garden_detail::plantTints.at(caseIndex(style)).light;
}

// The darker shade paired with the pot colour.
constexpr RGBColor darkTint(GardenPlantStyle style)
{
    return garden_detail::plantTints.at(caseIndex(style)).dark;
}

} // namespace halcyonite
