#pragma once
// The neon panel's controls below its three text blocks (sign text, font,
// wire style, which NeonPanel.qml draws): the tube grid, the motion
// switches, the floating and sway rows and the angle.

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable neonPanelTable;

} // namespace halcyonite::ui
