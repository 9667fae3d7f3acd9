/*
 * Describes the ASCII theme's panel as constant data: arrays of rows, each naming a label, a
 * stored field and a range or control, gathered into groups and then into one table. Rows and
 * groups both carry show conditions, most of which depend on the content mode, so switching
 * between random characters and a picture changes which controls appear without changing any
 * stored value here.
 */
#include "ui/panels/FieldPanelTables.h"

#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;
using S = ShowWhen;

// Shared by the rows and groups that matter only for a picture, so they all follow the same test.
constexpr S imageMode = S::choiceIs("asciiMode", "image");

constexpr PanelRow asciiMode[] = {
    choice("Content Mode", B::field("asciiMode"), "AsciiModeSegmentedControl"),
};

// The picture: where it comes from and its name (AsciiPanelModel), how it
// is sized, the note under "Original".
constexpr PanelRow asciiImageSource[] = {
    card("Image Source", B::custom("asciiImageSource")),
};

// The note depends on the row above it: choosing any sizing other than "original" hides it.
constexpr PanelRow asciiImageSizing[] = {
    choice("Image Sizing", B::field("asciiImageSizing"), "AsciiImageSizingSegmentedControl"),
    card("Original Note", B::custom("asciiOriginalNote"), S::choiceIs("asciiImageSizing", "original")),
};

constexpr PanelRow asciiAutoLevels[] = {
    toggle("Auto Levels", B::field("asciiImageAutoLevels"), {{}, switchAccent}),
};

// Each on a line of its own.
constexpr PanelRow asciiLevels[] = {
    slider("Black Point", B::field("asciiImageBlackPoint"), 0, 0.7, "%.2f", {}, S::flagOff("asciiImageAutoLevels")),
    slider("White Point", B::field("asciiImageWhitePoint"), 0.3, 1, "%.2f", {}, S::flagOff("asciiImageAutoLevels")),
    slider("Gamma", B::field("asciiImageGamma"), 0.4, 2.2, "%.2f", {}, S::flagOff("asciiImageAutoLevels")),
};

// Only one of the optimized set and the custom charset shows; the other
// keeps its value.
constexpr PanelRow asciiCharsetSource[] = {
    choice("Charset Source", B::field("asciiCharsetMode"), "AsciiCharsetModeSegmentedControl"),
};

// Both conditions test the same choice with opposite outcomes, so exactly one row shows for any
// charset mode, and a further mode would get the custom card.
constexpr PanelRow asciiCharset[] = {
    choice("Optimized Set", B::field("asciiCharsetPreset"), "AsciiCharsetPresetSegmentedControl",
           S::choiceIs("asciiCharsetMode", "optimized")),
    card("Custom Charset", B::field("asciiCharset"), S::choiceIsNot("asciiCharsetMode", "optimized")),
};

constexpr PanelRow asciiFont[] = {
    card("Font", B::field("asciiFontName")),
};

// The density limit of 3 matches the value AsciiPanelModel writes when a picture is chosen
// (imageDensity, 3.0). Change the two together, or a chosen picture stores a density outside the
// slider's range.
constexpr PanelRow asciiSizes[] = {
    slider("Density", B::field("asciiDensity"), 0.25, 3, "%.2f"),
    slider("Base Size", B::field("asciiBaseSize"), 0.2, 2.2, "%.2f"),
    slider("Size Randomness", B::field("asciiSizeRandomness"), 0, 1, "%.2f",
           "Variation in character size before interaction scaling."),
};

// In random mode only the glow switch is left in this group. The shuffle switch keeps its stored
// value while hidden, which is why the conditions below test the mode as well as the flag.
constexpr PanelRow asciiHoverSwitches[] = {
    toggle("Hover Glow", B::field("asciiHoverGlowEnabled"), {{}, switchAccent}),
    toggle("Hover Letter Shuffle", B::field("asciiImageHoverShuffleEnabled"), {{}, switchAccent}, imageMode),
};

constexpr PanelRow asciiHoverScale[] = {
    slider("Hover Scale", B::field("asciiHoverScale"), 0, 3, "%.2f"),
};

// Random characters always shuffle under the pointer; a picture's letters
// only when "Hover Letter Shuffle" is on.
constexpr S shuffleWhen[] = {S::choiceIs("asciiMode", "random"), S::flagOn("asciiImageHoverShuffleEnabled")};

// The two shuffle sliders need either condition. A picture with its shuffle switch off hides both
// and leaves the other four; random mode shows all six even while that switch is off.
constexpr PanelRow asciiMotion[] = {
    slider("Hover Shuffle Speed", B::field("asciiHoverShuffleSpeed"), 0.25, 24, "%.2f", {}, S::anyOf(shuffleWhen)),
    slider("Hover Shuffle Radius", B::field("asciiHoverShuffleRadius"), 0.04, 0.9, "%.2f", {}, S::anyOf(shuffleWhen)),
    slider("Focus Radius", B::field("asciiFocusRadius"), 0.04, 0.8, "%.2f"),
    slider("Motion Response", B::field("asciiMotionInfluence"), 0, 2.5, "%.2f",
           "How strongly character behavior follows pointer movement."),
    slider("Pulse Amount", B::field("asciiPulseAmount"), 0, 1, "%.2f",
           "Strength of base time-driven breathing animation."),
    slider("Opacity", B::field("asciiOpacity"), 0.05, 1.5, "%.2f"),
};

// A group's own condition covers all its rows at once. With random characters the five imageMode
// groups go and seven of the twelve remain.
constexpr PanelGroup asciiGroups[] = {
    {1, 8, asciiMode, S::always()},      {1, 18, asciiImageSource, imageMode},
    {1, 8, asciiImageSizing, imageMode}, {2, 12, asciiAutoLevels, imageMode},
    {1, 18, asciiLevels, imageMode},     {1, 8, asciiCharsetSource, S::always()},
    {1, 8, asciiCharset, S::always()},   {1, 8, asciiFont, S::always()},
    {3, 12, asciiSizes, S::always()},    {2, 12, asciiHoverSwitches, S::always()},
    {1, 12, asciiHoverScale, imageMode}, {3, 12, asciiMotion, S::always()},
};

} // namespace

const PanelTable asciiPanelTable{"ascii", asciiGroups};

} // namespace halcyonite::ui
