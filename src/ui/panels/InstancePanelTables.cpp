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
    slider("Wobble", B::element("helix", "wobble", 0.03), 0, 1, "%.2f", "Subtle biomotion irregularity in the strands."),
};

constexpr PanelRow plantRows[] = {
    slider("Plant Size", B::element("garden", "scale", 1.0), 0.55, 1.8, "%.2f",
           "Size of the selected planted item on the board."),
};

constexpr PanelGroup strandGroups[] = {{3, 12, strandRows, ShowWhen::always()}};
constexpr PanelGroup plantGroups[] = {{1, 12, plantRows, ShowWhen::always()}};

} // namespace

const PanelTable helixStrandTable{"helixStrand", strandGroups};
const PanelTable gardenPlantTable{"gardenPlant", plantGroups};

} // namespace halcyonite::ui
