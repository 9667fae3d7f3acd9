#pragma once
// The panels of the field themes that are nothing but rows: contour and
// smoke (the shared colour row, a two-column grid, "Reset This Mode") and
// magnetic (its mode, a three-column grid with its own colour and
// intensity rows, the hover glow).

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable contourPanelTable;
extern const PanelTable smokePanelTable;
extern const PanelTable magneticPanelTable;

} // namespace halcyonite::ui
