import QtQuick
import Halcyonite.Controls

// Compact controls (small cards, toggles, swatches) in rows of up to three
// equal cells; see CompactControlLayout for the rule.
CompactControlLayout {
    columns: 3
    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: "Controls"
}
