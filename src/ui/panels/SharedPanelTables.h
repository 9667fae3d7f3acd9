#pragma once
// The tables many theme panels share (see PanelRegistry).

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable colourRowsTable;
extern const PanelTable autoPilotTable;

// The accent of the shared and neon toggle cards.
inline constexpr PanelAccent autoPilotAccent{0.6f, 0.5f, 0.95f};
inline constexpr PanelAccent switchAccent{0.46f, 0.79f, 0.97f};

} // namespace halcyonite::ui
