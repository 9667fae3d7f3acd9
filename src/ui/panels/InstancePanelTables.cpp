/*
 * Lays out two slider grids as constant data, one for the helix strands and one for the garden.
 * Rows of different reach share a grid: a field row names a single setting, an element row names a
 * list, a value of its selected entry and a fallback, and a custom row names a value that the
 * group's editor object answers for. Picking another helix or plant therefore changes what the
 * element rows edit, while the field rows keep their target.
 */
#include "ui/panels/InstancePanelTables.h"

#include <numbers>

namespace halcyonite::ui {

namespace {

using B = PanelBinding;

// The fallbacks are the default helix's own values.
constexpr PanelRow strandRows[] = {
    slider("Radius", B::element("helix", "radius", 0.3), 0.08, 0.9, "%.2f",
           "Distance between each strand and the helix center axis."),
    slider("Pitch", B::element("helix", "pitch", 2.8), 0.5, 5.5, "%.2f",
           "How tightly the DNA winds along the horizontal axis."),
    slider("Strand Thickness", B::element("helix", "strandThickness", 0.22), 0.05, 1.2, "%.2f", "Main strand width."),
    slider("Twist Speed", B::element("helix", "twistSpeed", 0.8), 0, 4, "%.2f", "Autopilot twist animation speed."),
    slider("Phase Offset", B::element("helix", "phaseOffset", 0), -std::numbers::pi, std::numbers::pi, "%.2f",
           "Offsets helix phase to rotate the strand pairing."),
    slider("Depth Shading", B::element("helix", "depthShading", 1.2), 0, 1.6, "%.2f",
           "Strength of front/back depth contrast."),
    slider("Camera Distance", B::field("helixDistanceToCamera"), 0, 5, "%.2f",
           "Lower values bring DNA closer to camera; higher values place it farther away."),
    slider("Wobble", B::element("helix", "wobble", 0.03), 0, 1, "%.2f",
           "Subtle biomotion irregularity in the strands."),
};

// The garden's grid: the garden-wide sliders, then the selected plant's
// size, its pot and the can's colour (GardenInstanceEditor's rows).
constexpr PanelRow gardenRows[] = {
    slider("Breeze Power", B::field("gardenBreezePower"), 0.25, 5.0, "%.2f",
           "Scales sway amplitude and speed for each plant."),
    slider("Growth Rate", B::field("gardenWateringGrowthRate"), 0.01, 0.2, "%.3f",
           "How quickly leaves or fruit grow while watering can overlaps a plant."),
    slider("Plant Size", B::element("garden", "scale", 1.0), 0.55, 1.8, "%.2f",
           "Size of the selected planted item on the board."),
    colour("Vase Color", B::custom("vaseColor"), 118),
    colour("Can Color", B::custom("canColor"), 118),
};

// Eight rows at three to a line make two full lines and a last one of two.
constexpr PanelGroup strandGroups[] = {{3, 12, strandRows, ShowWhen::always()}};
constexpr PanelGroup gardenGroups[] = {{3, 12, gardenRows, ShowWhen::always()}};

} // namespace

// The included header declares both tables extern. Without that, a const at namespace scope would
// stay local to this file and its users would not link.
const PanelTable helixStrandTable{"helixStrand", strandGroups};
const PanelTable gardenTable{"garden", gardenGroups};

} // namespace halcyonite::ui
