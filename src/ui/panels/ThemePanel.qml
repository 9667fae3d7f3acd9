import QtQuick
import QtQuick.Layouts
import Halcyonite.Components
import Halcyonite.Panels

// A panel table as controls: each group a compact grid of its visible rows,
// the groups `spacing` apart. A group with no row to show takes no room.
//
//     ThemePanel { store: windowState.settings; table: "neon" }
//     ThemePanel { store: ...; table: "ticker"; custom: tickerModel
//                  slots: ({ direction: directionCard }) }
ColumnLayout {
    id: root

    property QtObject store
    property string table
    // The panel's own model for the table's custom rows, and the cards its
    // slot rows load, by name.
    property QtObject custom
    property var slots: ({})

    spacing: 18

    ThemePanelModel {
        id: tableInfo
        table: root.table
    }

    Repeater {
        model: tableInfo.groupCount
        delegate: CompactControlGrid {
            id: grid
            required property int index
            objectName: "group:" + root.table + ":" + index
            Layout.fillWidth: true
            visible: rows.shown
            columns: rows.columns
            spacing: rows.spacing

            ThemePanelModel {
                id: rows
                store: root.store
                table: root.table
                group: grid.index
                custom: root.custom
            }

            Repeater {
                model: rows
                delegate: PanelRowControl {
                    panelModel: rows
                    slots: root.slots
                }
            }
        }
    }
}
