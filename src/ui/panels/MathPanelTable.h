#pragma once
// The math panel's grid: the five coefficients a to e, each shown only for
// the curves that use it, then scale, thickness, contrast, flow speed and
// rotation, always.

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable mathPanelTable;

} // namespace halcyonite::ui
