/*
 * Lays out the ticker band editor as constant data: one group of controls that always shows. Each
 * row carries a string id that TickerPanelModel resolves in customValue and setCustomValue, so an
 * id has to be spelt the same in both places.
 */
#include "ui/panels/TickerPanelTable.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;

// The limits bound what a slider offers; TickerPanelModel does not clamp a number to them.
// Position's 0.05 to 0.95 is stored inverted, as a positionY from 0.95 down to 0.05.
constexpr PanelRow bandRows[] = {
    colour("Band Color", B::custom("bandColor"), 112),
    colour("Text Color", B::custom("textColor"), 112),
    slider("Position", B::custom("position"), 0.05, 0.95, "%.2f",
           "Vertical placement of the band. Higher values move it up the screen."),
    slider("Height", B::custom("height"), 20, 180, "%.0f", "Thickness of the rectangular ticker band in pixels."),
    slider("Angle", B::custom("angle"), -20, 20, "%.1f", "Rotates the entire band for diagonal ticker layouts."),
    slider("Speed", B::custom("speed"), 0, 150, "%.0f", "How fast the text scrolls. Set to 0 to keep the text still."),
    // The direction card is the control set's own; the panel places it.
    card("Direction", B::custom("direction")),
    slider("Spacing", B::custom("spacing"), 8, 180, "%.0f", "Blank space after each repeated text item."),
    slider("Band Opacity", B::custom("bandOpacity"), 0.05, 1, "%.2f",
           "Transparency of the colored rectangle behind the text."),
    slider("Font Size", B::custom("fontSize"), 10, 72, "%.0f", "Text size inside the selected band."),
    slider("Weight", B::custom("weight"), 300, 950, "%.0f", "Text thickness. Higher values make the type bolder."),
    slider("Letter Spacing", B::custom("letterSpacing"), -1, 8, "%.1f", "Extra spacing between characters."),
};

constexpr PanelGroup groups[] = {
    {3, 12, bandRows, ShowWhen::always()},
};

} // namespace

// The include of the header matters here: a namespace-scope const is local to its source file
// unless an extern declaration comes first.
const PanelTable tickerPanelTable{"ticker", groups};

} // namespace halcyonite::ui
