/*
 * Defines the colour and autopilot rows that several themes have in common. Conditions on two
 * levels decide what appears: a group is shown or hidden as a whole, and each row inside it can
 * add a condition on the theme. The tables are constant data; the current theme and settings are
 * applied when a panel reads them.
 */
#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using enum Theme;
using B = PanelBinding;
using S = ShowWhen;

constexpr ThemeSet withBehaviour{contour, smoke, pulse, glyphs, net};
constexpr ThemeSet withColours{contour, smoke, pulse, glyphs, net, neon, math, tide, ascii};
constexpr ThemeSet withTint{contour, smoke, pulse, glyphs, neon, math, tide, ascii};
// These two sets split `withColours` without overlap, so a theme there gets exactly one of the two
// brightness sliders. Both edit `lineBrightness`; only the upper limit differs, 5 or 2.5. A theme
// put in both sets would show the slider twice.
constexpr ThemeSet brighterTo5{contour};
constexpr ThemeSet brighterTo2_5{smoke, pulse, glyphs, net, neon, math, tide, ascii};

constexpr const char* brightnessInfo = "Adjusts perceived luminance of the rendered lines and highlights.";

// Side by side, sharing the width.
constexpr PanelRow colourRows[] = {
    slider("Behavior Intensity", B::property("masterIntensity"), 0, 2, "%.2f", {}, S::themeIn(withBehaviour)),
    slider("Color Brightness", B::property("lineBrightness"), 0, 5, "%.2f", brightnessInfo, S::themeIn(brighterTo5)),
    slider("Color Brightness", B::property("lineBrightness"), 0, 2.5, "%.2f", brightnessInfo,
           S::themeIn(brighterTo2_5)),
    colour("Color", B::property("tint"), 132, S::themeIn(withTint)),
    colour("Net Color", B::property("netColor"), 132, S::themeIn({net})),
};

// Three columns fit the fullest case: net shows intensity, brightness and its own colour, while
// neon shows only brightness and tint.
constexpr PanelGroup colourGroups[] = {
    {3, 12, colourRows, S::themeIn(withColours)},
};

// The switch has a group of its own that is always shown. Inside the group it governs, it would
// vanish when turned off and could not be turned on again from this table.
constexpr PanelRow autoPilotSwitch[] = {
    toggle("Enable Autopilot", B::property("autoPilotEnabled"),
           {"Autonomous flowing animation with no cursor input", autoPilotAccent}),
};

constexpr PanelRow autoPilotRows[] = {
    slider("Speed", B::property("autoPilotSpeed"), 0.1, 10, "%.2f",
           "Controls how quickly the virtual driver moves through the field."),
    slider("Auto Wave Intensity", B::field("netAutoWaveIntensity"), 0, 2, "%.2f",
           "Autopilot-only wave amplitude applied to the net.", S::themeIn({net})),
    slider("Auto Wave Speed", B::field("netAutoWaveSpeed"), 0.1, 3, "%.2f",
           "Autopilot-only propagation speed of wave motion.", S::themeIn({net})),
};

constexpr PanelRow pulseOriginRows[] = {
    toggle("Center Pulse Origin", B::field("pulseCenterInAutopilot"), {{}, switchAccent}, S::themeIn({pulse})),
};

constexpr PanelGroup autoPilotGroups[] = {
    {2, 12, autoPilotSwitch, S::always()},
    {2, 12, autoPilotRows, S::property("autoPilotEnabled")},
    // Only while the autopilot runs, and only in the pulse theme: the group
    // shows under the first condition, its one row under the second.
    {2, 12, pulseOriginRows, S::property("autoPilotEnabled")},
};

} // namespace

const PanelTable colourRowsTable{"colours", colourGroups};
const PanelTable autoPilotTable{"autoPilot", autoPilotGroups};

} // namespace halcyonite::ui
