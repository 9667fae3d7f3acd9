/*
 * Lists the neon sign's controls as constant data: the tube grid, two motion switches, the rows
 * each switch brings in, and a fixed angle. Rows name their settings in text, and the conditions
 * test those same names, so the two must be kept in step.
 */
#include "ui/panels/NeonPanelTable.h"

#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;
using S = ShowWhen;

// The wire rows exist only while there are wires to tune.
constexpr S withWires = S::choiceIsNot("neonWireStyle", "single");

// Conditions sit on single rows here because the optional ones stand among permanent ones. Of the
// ten rows, seven remain with the "single" wire style and flicker off.
constexpr PanelRow tubeRows[] = {
    slider("Font Size", B::field("neonFontSize"), 36, 180, "%.0fpt",
           "Point size used for the neon sign glyph texture."),
    slider("Glow Intensity", B::field("neonGlowIntensity"), 0, 2, "%.2f",
           "Strength of light bloom emitted around neon tubes."),
    slider("Tube Thickness", B::field("neonTubeThickness"), 0.2, 3, "%.2f",
           "Apparent diameter of the illuminated glass tube."),
    slider("Wire Thickness", B::field("neonWireThickness"), 0.2, 3, "%.2f",
           "Thickness of supporting wires and structural rails.", withWires),
    slider("Pulse Speed", B::field("neonPulseSpeed"), 0.1, 3, "%.2f",
           "Rate of ambient luminance pulsing in autopilot."),
    slider("Tube Jitter", B::field("neonJitterAmount"), 0, 1, "%.2f",
           "Micro-instability in tube edges for imperfect electrical behavior."),
    slider("Scanlines", B::field("neonScanlineAmount"), 0, 1, "%.2f",
           "Subtle vertical CRT-like line modulation layered over the sign."),
    slider("Wire Color Mix", B::field("neonWireColorMix"), 0, 1, "%.2f",
           "Blend between tube emission color and neutral metal wire tint.", withWires),
    toggle("Enable Flicker", B::field("neonFlickerEnabled"),
           {"Subtle random tube flicker for vintage neon behavior", switchAccent}),
    slider("Flicker Amount", B::field("neonFlickerAmount"), 0, 1, "%.2f",
           "Amplitude of irregular light dropouts when flicker is enabled.", S::flagOn("neonFlickerEnabled")),
};

// Kept apart from the rows they reveal, so each switch is still there to turn its motion back on.
constexpr PanelRow motionSwitches[] = {
    toggle("Floating", B::field("neonFloatingEnabled"), {"Drift the sign gently across the screen", switchAccent}),
    toggle("Sway Rotation", B::field("neonRotationEnabled"), {"Oscillating tilt for a swaying effect", switchAccent}),
};

constexpr PanelRow floatingRows[] = {
    slider("Float Speed", B::field("neonFloatingSpeed"), 0.1, 2, "%.2f"),
    slider("Float Range", B::field("neonFloatingAmplitude"), 0.02, 0.5, "%.2f"),
};

// The speed stops at 0.1, so only an amount of 0 brings the sway to rest.
constexpr PanelRow swayRows[] = {
    slider("Sway Speed", B::field("neonRotationSpeed"), 0.1, 2, "%.2f"),
    slider("Sway Amount", B::field("neonRotationAmount"), 0, 0.5, "%.2f",
           "How far the sign tilts. Set to 0 for a fixed angle with no sway."),
};

// Has a group of its own because the tilt also applies without sway; among the sway rows it would
// disappear with them. The limit of 0.5 rad is about 29 degrees.
constexpr PanelRow angleRow[] = {
    slider("Angle", B::field("neonStaticAngle"), -0.5, 0.5, "%.2f rad",
           "Fixed tilt applied to the sign. Combines with sway if enabled."),
};

// Floating and sway are gated separately, so either, both or neither may show.
constexpr PanelGroup groups[] = {
    {3, 12, tubeRows, S::always()},
    {2, 12, motionSwitches, S::always()},
    {2, 12, floatingRows, S::flagOn("neonFloatingEnabled")},
    {2, 12, swayRows, S::flagOn("neonRotationEnabled")},
    {1, 12, angleRow, S::always()},
};

} // namespace

const PanelTable neonPanelTable{"neon", groups};

} // namespace halcyonite::ui
