#pragma once
// The ticker band editor's grid: every cell edits the selected band through
// TickerPanelModel (custom bindings by id).

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable tickerPanelTable;

} // namespace halcyonite::ui
