/*
 * Lays out the panels of seven themes as constant data. For each theme, row arrays bind labelled
 * controls to named settings, a group array arranges those rows, and a table at the end pairs the
 * groups with the panel's name. A binding can cover one field, a property, or two fields moved by
 * one slider. Show conditions hide rows or whole groups according to another setting, so the field
 * names used in conditions must match those the switches and pickers write.
 */
#include "ui/panels/FieldPanelTables.h"

#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;
using S = ShowWhen;

// All four ranges start above zero, so none of these effects can be switched off entirely from the
// panel; the gentlest cursor force, for example, is 0.1.
constexpr PanelRow contourRows[] = {
    slider("Line Density", B::field("contourLineDensity"), 0.25, 2, "%.2f"),
    slider("Line Width", B::field("contourLineWidth"), 0.2, 2, "%.2f"),
    slider("Damping", B::field("contourDamping"), 0.5, 8, "%.2f",
           "How quickly disturbed lines settle back to their resting state."),
    slider("Cursor Force", B::field("contourCursorForce"), 0.1, 4, "%.2f",
           "Strength of field displacement caused by cursor movement."),
};

// No row count is given here, so a row added to the array above needs no second edit.
constexpr PanelGroup contourGroups[] = {
    {2, 12, contourRows, S::always()},
};

// Two rows stand for two fields each: one slider moves both together.
constexpr PanelRow smokeRows[] = {
    slider("Body Density", B::blend("smokeDensity", 0.6f, "smokeCloudDominance", 0.4f), 0.2, 2.5, "%.2f",
           "Unified smoke body density and cloud dominance."),
    slider("Cloud Coverage", B::field("smokeCoverage"), 0, 1, "%.2f"),
    slider("Softness", B::field("smokeSoftness"), 0.2, 1.4, "%.2f",
           "Blend softness of the smoke body; higher values smooth gradients."),
    slider("Turbulence", B::field("smokeTurbulence"), 0, 1.5, "%.2f",
           "Amount of small-scale swirling motion in the smoke flow."),
    slider("Light Glow", B::field("smokeGlow"), 0, 1.8, "%.2f"),
    slider("Particle Presence", B::blend("smokeParticleCoverage", 0.55f, "smokeParticleVisibility", 0.45f), 0, 1,
           "%.2f", "Unified particle density and visibility."),
};

// The weights in each blended row add up to 1 (0.6 + 0.4 and 0.55 + 0.45), so a weighted sum of
// two equal values gives that value back: 2.0 and 2.0 make 1.2 + 0.8 = 2.0. When changing one
// weight, change its partner too, or the sum no longer fits the slider's range.
constexpr PanelGroup smokeGroups[] = {
    {2, 12, smokeRows, S::always()},
};

// The field and the control are both named by strings, so the compiler does not catch a
// misspelling in either.
constexpr PanelRow magneticMode[] = {
    choice("Mode", B::field("magneticMode"), "MagneticModeSegmentedControl"),
};

// The first three rows bind through a property and the others through a field. Two of those
// properties, masterIntensity and lineBrightness, lack the theme's prefix. Keep each name with its
// kind of binding when copying or moving a row.
constexpr PanelRow magneticRows[] = {
    colour("Filings Color", B::property("magneticFilamentColor"), 70),
    slider("Behavior Intensity", B::property("masterIntensity"), 0, 2, "%.2f"),
    slider("Color Brightness", B::property("lineBrightness"), 0, 2.5, "%.2f"),
    slider("Filings Density", B::field("magneticFilingDensity"), 0.05, 2.2, "%.2f"),
    slider("Filings Length", B::field("magneticFilingLength"), 0.25, 30, "%.2f"),
    slider("Filings Thickness", B::field("magneticFilingThickness"), 0.3, 12, "%.2f"),
    slider("Cursor Magnetism", B::field("magneticCursorMagnetism"), 0, 3.5, "%.2f",
           "Strength of local field alignment around the cursor magnet."),
    slider("Filament Sharpness", B::field("magneticFilamentSharpness"), 0.2, 1.4, "%.2f",
           "Edge definition of each filing; lower values look softer."),
    slider("Cursor Light", B::field("magneticLightIntensity"), 0, 1.8, "%.2f"),
};

// The radius goes away with the glow switch. The "Cursor Light" slider in the rows above has no
// such condition and stays visible while the glow is off.
constexpr PanelRow magneticGlow[] = {
    toggle("Hover Glow", B::field("magneticHoverGlowEnabled"), {{}, switchAccent}),
    slider("Light Radius", B::field("magneticLightRadius"), 0.08, 0.55, "%.2f", {},
           S::flagOn("magneticHoverGlowEnabled")),
};

// The glow rows have a group of their own that is always shown, because its switch must stay
// reachable to bring the radius slider back.
constexpr PanelGroup magneticGroups[] = {
    {1, 8, magneticMode, S::always()},
    {3, 12, magneticRows, S::always()},
    {2, 12, magneticGlow, S::always()},
};

// The first four ranges start above zero, so density, thickness, speed and damping always keep
// some effect. Glow, turbulence, fill and cursor response start at 0 and can be turned down
// completely.
constexpr PanelRow pulseRows[] = {
    slider("Ring Density", B::field("pulseDensity"), 0.2, 2, "%.2f"),
    slider("Ring Thickness", B::field("pulseThickness"), 0.1, 1.5, "%.2f"),
    slider("Propagation Speed", B::field("pulsePropagationSpeed"), 0.1, 2.5, "%.2f",
           "How fast each wavefront expands outward from the pulse origin."),
    slider("Damping", B::field("pulseDamping"), 0.1, 1.5, "%.2f", "How quickly ring energy decays after expansion."),
    slider("Glow", B::field("pulseGlow"), 0, 1.8, "%.2f"),
    slider("Turbulence", B::field("pulseTurbulence"), 0, 1, "%.2f",
           "Randomized micro-variation that roughens otherwise perfect circles."),
    slider("Body Fill", B::field("pulseFill"), 0, 1, "%.2f"),
    slider("Cursor Response", B::field("pulseCursorResponse"), 0, 3, "%.2f",
           "How strongly cursor motion injects wave energy."),
};

constexpr PanelGroup pulseGroups[] = {
    {2, 12, pulseRows, S::always()},
};

// Kept apart from the sliders so that the picker gets a group of its own, as the magnetic mode
// does.
constexpr PanelRow netShape[] = {
    choice("Hole Shape", B::field("netShape"), "NetShapeSegmentedControl"),
};

// Mesh scale and physics response use paired bindings: each slider stands for two related
// quantities, as its help text says. The name given there is that of the pair, so look for the
// pair's definition before renaming a field behind it. The other three rows bind one field each.
constexpr PanelRow netRows[] = {
    slider("Mesh Scale", B::paired("netMeshScale"), 0, 1, "%.2f", "Unified strand density and hole sizing."),
    slider("Line Thickness", B::field("netLineThickness"), 0.1, 2.5, "%.2f",
           "Physical strand thickness of the net lines."),
    slider("Hole Variation", B::field("netHoleVariation"), 0, 1, "%.2f",
           "Randomized irregularity in local hole spacing and structure."),
    slider("Physics Response", B::paired("netPhysicsResponse"), 0, 2, "%.2f",
           "Unified spring coupling and settling response."),
    slider("Cursor Influence", B::field("netCursorInfluence"), 0, 3, "%.2f",
           "Strength of cursor-driven displacement injected into the net."),
};

constexpr PanelGroup netGroups[] = {
    {1, 8, netShape, S::always()},
    {3, 12, netRows, S::always()},
};

// The two periods and the foam are each one slider over two fields.
constexpr PanelRow tideRows[] = {
    slider("Base Period", B::paired("tideBasePeriod"), 4, 60, "%.1fs", "Shared baseline period for both wave trains."),
    slider("Period Offset", B::paired("tidePeriodOffset"), 0, 24, "%.1fs",
           "Difference between primary and secondary periods."),
    slider("Wave Amplitude", B::field("tideWaveAmplitude"), 0.2, 2.4, "%.2f",
           "Base crest-trough height before shoaling and damping."),
    slider("Phase Offset", B::field("tidePhaseOffset"), -3.141592653589793, 3.141592653589793, "%.2f",
           "Relative phase between primary and secondary wave systems."),
    slider("Shoreline Damping", B::field("tideShorelineDamping"), 0, 2, "%.2f",
           "Energy loss as waves run into shallow water near the shoreline."),
    slider("Foam Style", B::paired("tideFoamStyle"), 0, 1, "%.2f", "Unified foam visibility and persistence behavior."),
    slider("Refraction", B::field("tideRefractionStrength"), 0, 1.5, "%.2f",
           "Bends wavefronts as local depth changes toward shore."),
    slider("Beat Sharpness", B::field("tideBeatSharpness"), 0.4, 3, "%.2f",
           "How sharply interference envelopes appear and recede."),
    slider("Depth Gradient", B::field("tideDepthGradient"), 0.25, 2.5, "%.2f",
           "Controls virtual bathymetry slope from deep water to shoreline."),
    slider("Longshore Drift", B::field("tideLongshoreDrift"), -1, 1, "%.2f",
           "Along-shore current that advects phase and skews crest lines."),
    slider("Moon Pull", B::field("tideMoonPull"), 0, 1, "%.2f",
           "Adds subtle semidiurnal lunar-solar modulation over wave energy."),
};

// This switch passes a description where the plain switches pass an empty one. The text belongs to
// the switch's options, unlike a slider's help text, which follows the number format.
constexpr PanelRow tideBreathing[] = {
    toggle("Breathing Sync", B::field("tideBreathingSync"),
           {"Synchronize slow intensity breathing to beat-envelope cycles", switchAccent}),
};

constexpr PanelGroup tideGroups[] = {
    {3, 12, tideRows, S::always()},
    {1, 12, tideBreathing, S::always()},
};

// The four conditions test one field against different cases, so no two pickers show together. A
// further source would need its own row here, or choosing it would leave the group with no picker.
constexpr PanelRow glyphSource[] = {
    choice("Item Source", B::field("glyphItemSource"), "GlyphSourceSegmentedControl"),
    // Only the source's own picker shows; the other items keep their values.
    card("Emoji", B::field("glyphEmoji"), S::choiceIs("glyphItemSource", "emoji")),
    card("Symbol", B::field("glyphSFSymbol"), S::choiceIs("glyphItemSource", "sfSymbol")),
    card("Letter", B::field("glyphLetter"), S::choiceIs("glyphItemSource", "letter")),
    choice("Shape", B::field("glyphShape"), "GlyphShapeWrapControl", S::choiceIs("glyphItemSource", "shape")),
};

// The same condition stands on the row and on its group in glyphGroups. Change both together: with
// only the group's relaxed, the group would be shown with its single row hidden.
constexpr PanelRow glyphEmojiTint[] = {
    toggle("Color Emojis", B::field("glyphEmojiUseTint"),
           {"Blend emoji colors toward the current theme tint", switchAccent}, S::choiceIs("glyphItemSource", "emoji")),
};

// "Hover Scale" depends on a switch in the next group, so turning scaling off removes a slider
// from this group while the other three stay.
constexpr PanelRow glyphSizes[] = {
    slider("Density", B::field("glyphDensity"), 0.25, 3, "%.2f"),
    slider("Base Size", B::field("glyphBaseSize"), 0.2, 2.2, "%.2f"),
    slider("Size Randomness", B::field("glyphSizeRandomness"), 0, 1, "%.2f",
           "Variation in base item size before hover effects are applied."),
    slider("Hover Scale", B::field("glyphHoverScale"), 0, 3, "%.2f", {}, S::flagOn("glyphScaleEnabled")),
};

// The scaling switch controls the "Hover Scale" row in glyphSizes; the glow switch has no
// dependent row in this panel.
constexpr PanelRow glyphScaleGlow[] = {
    toggle("Enable Scaling", B::field("glyphScaleEnabled"), {{}, switchAccent}),
    toggle("Hover Glow", B::field("glyphHoverGlowEnabled"), {{}, switchAccent}),
};

// Both switches act on rows of the next group: the neighbor switch shows two sliders there and the
// focus switch one.
constexpr PanelRow glyphNeighborFocus[] = {
    toggle("Neighbor Radius React", B::field("glyphNeighborEnabled"), {{}, switchAccent}),
    toggle("Look At Focus", B::field("glyphLookAtEnabled"), {{}, switchAccent}),
};

// "Motion Response" has no condition, so this group is never empty. With both switches off it is
// the only row, with just the neighbor switch on there are three, and with both on all four.
constexpr PanelRow glyphNeighborMotion[] = {
    slider("Neighbor Radius", B::field("glyphNeighborRadius"), 0.04, 0.7, "%.2f",
           "Distance around the focus where nearby symbols begin to react.", S::flagOn("glyphNeighborEnabled")),
    slider("Neighbor Influence", B::field("glyphNeighborInfluence"), 0, 2.2, "%.2f",
           "Strength of coupling between nearby items.", S::flagOn("glyphNeighborEnabled")),
    slider("Motion Response", B::field("glyphMotionInfluence"), 0, 2.5, "%.2f",
           "How strongly item behavior tracks pointer velocity."),
    slider("Look Strength", B::field("glyphLookAtStrength"), 0, 1, "%.2f",
           "Amount of rotation toward the active focus point.", S::flagOn("glyphLookAtEnabled")),
};

// Only the emoji tint group needs a condition. Each of the others keeps at least one row for the
// four sources listed above, whatever the switches say.
constexpr PanelGroup glyphGroups[] = {
    {1, 8, glyphSource, S::always()},         {2, 12, glyphEmojiTint, S::choiceIs("glyphItemSource", "emoji")},
    {2, 12, glyphSizes, S::always()},         {2, 12, glyphScaleGlow, S::always()},
    {2, 12, glyphNeighborFocus, S::always()}, {2, 12, glyphNeighborMotion, S::always()},
};

} // namespace

// The row and group arrays have static storage, so a table may refer to them for the whole run. A
// const object at namespace scope is private to its file unless it was declared extern before, so
// a new table needs such a declaration ahead of its definition to be used elsewhere.
const PanelTable contourPanelTable{"contour", contourGroups};
const PanelTable smokePanelTable{"smoke", smokeGroups};
const PanelTable magneticPanelTable{"magnetic", magneticGroups};
const PanelTable pulsePanelTable{"pulse", pulseGroups};
const PanelTable netPanelTable{"net", netGroups};
const PanelTable tidePanelTable{"tide", tideGroups};
// The name is the plural "glyphs", although the fields start with "glyph"; code that refers to
// this table by name must use the plural.
const PanelTable glyphPanelTable{"glyphs", glyphGroups};

} // namespace halcyonite::ui
