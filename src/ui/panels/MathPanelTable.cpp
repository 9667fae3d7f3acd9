#include "ui/panels/MathPanelTable.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;

// Labels, ranges and formats stay put whatever the preset; a coefficient
// only leaves the grid for the curves that never read it.
constexpr PanelRow curveRows[] = {
    slider("a", B::field("mathA"), 0.1, 12, "%.2f"),
    slider("b", B::field("mathB"), 0.1, 16, "%.2f", {},
           ShowWhen::choiceIn("mathPreset", "sineCosine hypotrochoid lissajous custom")),
    slider("c", B::field("mathC"), 0.1, 12, "%.2f"),
    slider("d", B::field("mathD"), 0.1, 16, "%.2f", {},
           ShowWhen::choiceIn("mathPreset", "sineCosine lissajous custom")),
    slider("e", B::field("mathE"), 0.1, 12, "%.2f", {}, ShowWhen::choiceIn("mathPreset", "lissajous custom")),
    slider("Scale", B::field("mathScale"), 0.2, 2, "%.2f"),
    slider("Thickness", B::field("mathThickness"), 0.05, 1, "%.2f"),
    slider("Contrast", B::field("mathContrast"), 0.4, 3, "%.2f"),
    slider("Flow Speed", B::field("mathFlowSpeed"), 0, 4, "%.2f"),
    // Two decimals on both ends, not ±π: what the row shows is what it takes.
    slider("Rotation", B::field("mathRotation"), -3.14, 3.14, "%.2f"),
};

constexpr PanelGroup groups[] = {{3, 12, curveRows, ShowWhen::always()}};

} // namespace

const PanelTable mathPanelTable{"math", groups};

} // namespace halcyonite::ui
