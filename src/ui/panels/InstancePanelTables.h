#pragma once
// The rows that edit the selected helix and the selected plant, as element
// rows of their lists: "helixStrand" (the strand grid, and the record's
// camera distance) and "garden" (the garden's sliders, the selected plant's
// size and pot, the can's colour). Their group's `custom`
// is the panel's HelixInstanceEditor or GardenInstanceEditor; the helix
// rows follow the window's selection through it.

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable helixStrandTable;
extern const PanelTable gardenTable;

} // namespace halcyonite::ui
