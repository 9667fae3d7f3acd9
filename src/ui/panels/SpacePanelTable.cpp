/*
 * Lays out the controls of the space theme in two tables, one for its look and one for the
 * camera's autopilot. Most rows bind straight to a named settings field; the camera switch is a
 * custom row, because turning it on can take a second edit.
 */
#include "ui/panels/FieldPanelTables.h"

#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;
using S = ShowWhen;

constexpr PanelRow spaceColours[] = {
    colour("Star Color", B::field("spaceStarColor"), 132),
    colour("Cloud Color", B::field("spaceCloudColor"), 132),
};

// The field name makes the binding, not the label: "Star Sparkle" edits `spaceBloom` and "Sparkle
// Frequency" edits `spaceTimeScale`. The order here is the order in which the panel lists the
// rows.
constexpr PanelRow spaceRows[] = {
    slider("Star Density", B::field("spaceStarDensity"), 0, 1.5, "%.2f"),
    slider("Star Size", B::field("spaceStarSize"), 0.3, 25, "%.2f"),
    slider("Star Sparkle", B::field("spaceBloom"), 0, 1.5, "%.2f", "Subtle shimmer intensity for distant stars."),
    slider("Sparkle Frequency", B::field("spaceTimeScale"), 0, 3, "%.2f",
           "How quickly stars pulse between brighter and dimmer states."),
    slider("Cloud Density", B::field("spaceGasCloudDensity"), 0, 1.5, "%.2f"),
    slider("Cloud Scale", B::field("spaceGasCloudScale"), 0.2, 3, "%.2f"),
    slider("Star Stretch", B::field("spaceStarStretch"), 0, 1, "%.2f",
           "At 0 stars are perfectly round. Higher values stretch stars based on screen aspect ratio."),
    slider("Background Opacity", B::field("spaceBackgroundOpacity"), 0, 1, "%.2f",
           "Set to 0 for a fully transparent background, allowing a wallpaper image to show through behind the "
           "stars and clouds."),
};

constexpr PanelGroup spaceGroups[] = {
    {2, 12, spaceColours, S::always()},
    {2, 12, spaceRows, S::always()},
};

// The camera's own autopilot, all in the space record: switching it on
// also gives a stopped camera a speed (SpaceAutoPilotModel).
constexpr PanelRow spaceCameraSwitch[] = {
    toggle("Camera Autopilot", B::custom("spaceCameraAutopilot"),
           {"Automatically move through the star field", autoPilotAccent}),
};

// The speed slider writes its field directly, without SpaceAutoPilotModel, and reaches down to 0.
// The starting speed of 0.1 is given only at the moment the switch is turned on.
constexpr PanelRow spaceCameraRows[] = {
    slider("Autopilot Speed", B::field("spaceInfallSpeed"), 0, 3, "%.2f",
           "Camera movement speed through the star field."),
    slider("Star Disappear Threshold", B::field("spaceStarDisappearThreshold"), 0.02, 0.6, "%.2f",
           "Controls how close stars get before fading out near the camera."),
    toggle("Move Into Stars", B::field("spaceCameraMovesIntoStars"),
           {"Invert direction so stars approach and pass behind the camera", switchAccent}),
};

// The switch stands in an unconditional group, so it stays in reach while the rows it governs are
// hidden.
constexpr PanelGroup spaceCameraGroups[] = {
    {2, 12, spaceCameraSwitch, S::always()},
    {2, 12, spaceCameraRows, S::flagOn("spaceCameraAutopilotEnabled")},
};

} // namespace

const PanelTable spacePanelTable{"space", spaceGroups};
const PanelTable spaceAutoPilotTable{"spaceAutoPilot", spaceCameraGroups};

} // namespace halcyonite::ui
