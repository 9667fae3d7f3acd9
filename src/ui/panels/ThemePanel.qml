import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Panels

// A panel table as controls: each group a compact grid of its visible rows,
// the groups `spacing` apart. A group with no row to show takes no room.
//
//     ThemePanel { store: windowState.settings; table: "neon" }
//     ThemePanel { store: ...; table: "weather"; firstGroup: 2; groupCount: 3 }
//     ThemePanel { store: ...; table: "ticker"; custom: tickerModel
//                  slots: ({ direction: directionCard }) }
ColumnLayout {
    id: root

    property SettingsStore store
    property string table
    // The panel's own model for the table's custom rows, and the cards its
    // slot rows load, by name.
    property PanelCustomBindings custom
    property var slots: ({})
    // The groups shown: `groupCount` of them from `firstGroup` (−1: to the end).
    property int firstGroup: 0
    property int groupCount: -1

    spacing: 18

    ThemePanelModel {
        id: tableInfo
        table: root.table
    }

    Repeater {
        model: Math.max(0, root.groupCount < 0 ? tableInfo.groupCount - root.firstGroup
                                               : Math.min(root.groupCount, tableInfo.groupCount - root.firstGroup))
        // Lines marked unqualified read ids outside this component. Qt 6.4's
        // lint follows such reads only into components bound to their file,
        // and binding them crashed Qt 6.4 in the animations of a closed view.
        delegate: CompactControlGrid {
            id: grid
            required property int index
            readonly property int group: root.firstGroup + index // qmllint disable unqualified
            objectName: "group:" + root.table + ":" + group // qmllint disable unqualified
            Layout.fillWidth: true
            visible: rows.shown
            columns: rows.columns
            spacing: rows.spacing
            // A locked group takes no input and says so by fading.
            enabled: !rows.locked
            opacity: (rows.locked ? 0.45 : 1) * appear

            // A group whose condition turns on slides in from above and fades
            // in (0.18 s, easing out); one there from the start just is.
            property real appear: 1
            transform: Translate { y: (grid.appear - 1) * 12 }
            NumberAnimation {
                id: appearing
                target: grid
                property: "appear"
                from: 0
                to: 1
                duration: 180
                easing.type: Easing.OutQuad
            }
            Connections {
                target: rows
                function onTurnedShown() { appearing.restart() }
            }

            ThemePanelModel {
                id: rows
                store: root.store // qmllint disable unqualified
                table: root.table // qmllint disable unqualified
                group: grid.group
                custom: root.custom // qmllint disable unqualified
            }

            Repeater {
                model: rows
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: PanelRowControl {
                    panelModel: rows // qmllint disable unqualified
                    slots: root.slots // qmllint disable unqualified
                }
            }
        }
    }
}
