/*
 * Gathers the panel tables into one fixed list and looks a table up in it by id. The list holds
 * pointers to tables defined elsewhere, so nothing is copied.
 */
#include "ui/panels/PanelRegistry.h"

#include "ui/panels/FieldPanelTables.h"
#include "ui/panels/InstancePanelTables.h"
#include "ui/panels/MathPanelTable.h"
#include "ui/panels/NeonPanelTable.h"
#include "ui/panels/SharedPanelTables.h"
#include "ui/panels/TickerPanelTable.h"
#include "ui/panels/WeatherPanelTable.h"

#include <array>

namespace halcyonite::ui {

std::span<const PanelTable* const> PanelRegistry::tables()
{
    // Static, so the returned span stays valid after the call.
    static const std::array all{&colourRowsTable,     &autoPilotTable,    &neonPanelTable,        &tickerPanelTable,
                                &contourPanelTable,   &smokePanelTable,   &magneticPanelTable,    &pulsePanelTable,
                                &netPanelTable,       &tidePanelTable,    &glyphPanelTable,       &helixStrandTable,
                                &gardenTable,         &weatherPanelTable, &mathPanelTable,        &spacePanelTable,
                                &spaceAutoPilotTable, &asciiPanelTable,   &liquidGlassPanelTable, &videoPanelTable};
    return all;
}

const PanelTable* PanelRegistry::table(std::string_view id)
{
    // A linear search that returns the first match: if two tables shared an id, the later one
    // could not be reached by it.
    for (const PanelTable* table : tables())
        if (table->id == id)
            return table;
    return nullptr;
}

} // namespace halcyonite::ui
