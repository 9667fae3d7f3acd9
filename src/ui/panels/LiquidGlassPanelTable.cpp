/*
 * Describes the liquid glass controls as constant data in three groups: the glass surface, the two
 * lens switches and the lens details. Rows and conditions refer to settings by name in text, so a
 * renamed field has to be renamed here as well, both in its own row and in any condition that
 * tests it. Visibility works on two levels, a condition on the group and an optional one on a
 * single row.
 */
#include "ui/panels/FieldPanelTables.h"

#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;
using S = ShowWhen;

// The glass surface: four lines of three and a last of two.
constexpr PanelRow glassRows[] = {
    slider("Refraction", B::field("liquidGlassRefraction"), 0, 0.08, "%.3f",
           "How strongly light bends through the glass surface."),
    slider("Edge Lensing", B::field("liquidGlassEdgeLensing"), 0, 1, "%.2f", "Distortion intensity near screen edges."),
    slider("Fresnel", B::field("liquidGlassFresnel"), 0, 1.2, "%.2f",
           "Angle-dependent reflection intensity at the glass surface."),
    slider("Specular", B::field("liquidGlassSpecular"), 0, 1, "%.2f",
           "Brightness of simulated light reflections on the surface."),
    slider("Chromatic", B::field("liquidGlassChromaticAberration"), 0, 0.02, "%.3f",
           "Color fringing from RGB channel separation."),
    slider("Blur", B::field("liquidGlassBlur"), 0, 1, "%.2f"),
    slider("Surface Scale", B::field("liquidGlassSurfaceScale"), 0.2, 3, "%.2f",
           "Size of the undulating wave patterns on the surface."),
    slider("Surface Speed", B::field("liquidGlassSurfaceSpeed"), 0, 2, "%.2f",
           "Animation speed of the flowing wave motion."),
    slider("Ripple Amp", B::field("liquidGlassRippleAmplitude"), 0, 1.5, "%.2f",
           "Height of concentric ripple waves from the center."),
    slider("Ripple Freq", B::field("liquidGlassRippleFrequency"), 0.2, 6, "%.2f",
           "Density of concentric ripple rings."),
    slider("Ripple Decay", B::field("liquidGlassRippleDecay"), 0.2, 3, "%.2f",
           "How quickly ripples fade with distance from center."),
    slider("Contrast Boost", B::field("liquidGlassContrastBoost"), 0.6, 1.8, "%.2f"),
    slider("Tint Opacity", B::field("liquidGlassTintOpacity"), 0, 1, "%.2f",
           "Strength of the color tint applied over the image."),
    slider("Saturation", B::field("liquidGlassSaturation"), 0, 2, "%.2f"),
};

// The cursor lens: its two switches always ("Show Border" works with the
// lens off), its rows only while it is on.
constexpr PanelRow lensSwitches[] = {
    toggle("Cursor Lens", B::field("liquidGlassLensEnabled"),
           {"Shape-masked lens that cuts through the liquid glass at cursor position.", switchAccent}),
    toggle("Show Border", B::field("liquidGlassLensShowBorder"),
           {"Thin highlight ring around the lens shape.", switchAccent}),
};

// "Cursor Response" belongs to this group, so it leaves with the lens too. "Corner Radius" must
// pass two tests, the group's flag and its own shape; it stands last, so its absence shifts no
// other row, and its empty braces hold the place of the help text before the condition. Small
// ranges need the third decimal: a border width of 0.004 would read 0.00 with two.
constexpr PanelRow lensRows[] = {
    slider("Cursor Response", B::field("liquidGlassCursorResponse"), 0, 3, "%.2f",
           "How strongly cursor movement disturbs the glass surface."),
    slider("Lens Size", B::field("liquidGlassLensSize"), 0.01, 0.5, "%.3f"),
    slider("Cut Intensity", B::field("liquidGlassLensCutIntensity"), 0, 1.5, "%.2f",
           "How strongly the lens cuts through the liquid glass."),
    slider("Magnification", B::field("liquidGlassLensMagnification"), 0.5, 2, "%.2f",
           "Zoom level inside the lens shape."),
    slider("Refraction Boost", B::field("liquidGlassLensRefractionBoost"), 1, 5, "%.1f",
           "Refraction multiplier inside the lens vs outside."),
    slider("Edge Softness", B::field("liquidGlassLensEdgeSoftness"), 0, 0.1, "%.3f",
           "Anti-aliasing feather at the lens shape boundary."),
    slider("Border Width", B::field("liquidGlassLensBorderWidth"), 0.001, 0.01, "%.3f",
           "Thickness of the glossy glass-edge highlight."),
    slider("Corner Radius", B::field("liquidGlassLensCornerRadius"), 0, 1, "%.2f", {},
           S::choiceIs("liquidGlassLensShape", "roundedSquare")),
};

// The flag that gates the third group is switched in the second, which is always shown. Inside the
// gated group, the switch would vanish once turned off and the lens could not be turned on again
// from here.
constexpr PanelGroup liquidGlassGroups[] = {
    {3, 12, glassRows, S::always()},
    {2, 12, lensSwitches, S::always()},
    {3, 12, lensRows, S::flagOn("liquidGlassLensEnabled")},
};

} // namespace

// The row arrays are private to this file, so other code reaches them only through this table.
const PanelTable liquidGlassPanelTable{"liquidGlass", liquidGlassGroups};

} // namespace halcyonite::ui
