#pragma once
// The panels of the field themes that are nothing but rows: contour, smoke,
// pulse and tide (the shared colour row, the theme's grid, "Reset This
// Mode"),
// magnetic (its mode, a three-column grid with its own colour and
// intensity rows, the hover glow) and net (the colour row, the hole shape,
// a grid whose two sliders each move two fields).

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable contourPanelTable;
extern const PanelTable smokePanelTable;
extern const PanelTable magneticPanelTable;
extern const PanelTable pulsePanelTable;
extern const PanelTable netPanelTable;
extern const PanelTable tidePanelTable;
// Glyphs: the item source and its picker or shape, then sizes, switches and
// the rows they bring.
extern const PanelTable glyphPanelTable;

} // namespace halcyonite::ui
