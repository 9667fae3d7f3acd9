#pragma once
// What a panel row reads from and writes to the settings store, and whether
// it is shown: the only place a table row meets the store.
//
// Values cross as QVariant in the control's own type: double for sliders
// (a 32-bit field widened), bool for toggles, QColor for colour cards (sRGB,
// opacity 1), the raw value QString for choices. A write converts back (a
// slider's double narrowed to the nearest float; a colour's sRGB components
// with its opacity dropped, white when it has none) and goes through the
// store's published setters, one change hook for each write step.

#include "ui/panels/PanelTable.h"

#include <QVariant>

#include <cstdint>
#include <optional>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

// `windowIndex`: the helix selection of the window showing an element row.
QVariant readPanelRow(const SettingsStore& store, const PanelRow& row,
                      std::optional<std::int64_t> windowIndex = std::nullopt);
// A write of a value of another type than the row's is ignored; so is one
// to a custom binding (its panel's own model answers those).
void writePanelRow(SettingsStore& store, const PanelRow& row, const QVariant& value,
                   std::optional<std::int64_t> windowIndex = std::nullopt);
bool isShown(const SettingsStore& store, const ShowWhen& when);
bool isLocked(const SettingsStore& store, const LockWhen& when);

} // namespace halcyonite::ui
