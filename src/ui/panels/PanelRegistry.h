#pragma once
// Every panel table by its id, as QML names it (`ThemePanel { table: "neon" }`)
// and as the table check walks them. The shared tables:
//   - "colours": the colour rows several themes show ("Behavior Intensity",
//     "Color Brightness" — to 5 for contour, else 2.5 — and "Color" or
//     "Net Color"), each row shown only for the themes that have it;
//   - "autoPilot": the Autopilot card's content ("Enable Autopilot", then
//     while it is on "Speed", the net theme's wave rows and the pulse
//     theme's "Center Pulse Origin").
// Then one table per theme panel.

#include "ui/panels/PanelTable.h"

#include <span>
#include <string_view>

namespace halcyonite::ui {

class PanelRegistry {
public:
    static std::span<const PanelTable* const> tables();
    // Null for an unknown id.
    static const PanelTable* table(std::string_view id);
};

} // namespace halcyonite::ui
