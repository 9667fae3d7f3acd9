import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Gizmos
import Halcyonite.Panels

// The board block of the garden panel: "Garden Placement" with where the
// selected plant stands, the board as tall as its largest plant needs, and
// the watering tip, on a faint card. The board's can selection and its
// select-the-can requests are the window's cells, both ways.
Rectangle {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    // The window's panel editing state, which keeps the can's selection.
    // The window's PanelEditingState; its type lives in Halcyonite.Main, which stands on this module.
    readonly property QtObject editing: windowState ? windowState.panelEditing : null
    required property GardenInstanceEditor editor
    // True while a pointer is down in the panel: the board keeps its height,
    // so a size slider below it stays under the pointer dragging it.
    property bool holdsBoardHeight

    implicitHeight: content.implicitHeight + 24
    Layout.topMargin: 4
    Layout.bottomMargin: 4
    radius: 10
    color: Appearance.wellFill
    border.width: 1
    border.color: Appearance.separator

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            OptionTitle {
                title: "Garden Placement"
                infoText: "Drag the animated plants around this board to place them."
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "placement"
                text: root.editor.placementText
                font: Appearance.monospaceFont
                color: Appearance.hintText
            }
        }

        GardenBoardPicker {
            id: board
            objectName: "gardenBoard"
            Layout.fillWidth: true
            Layout.preferredHeight: board.model.boardHeight
            heightHeld: root.holdsBoardHeight
            store: root.editor.store
            isWateringCanSelected: root.editing ? root.editing.selectedGardenWateringCan : false
            selectWateringCanRequestID: root.editing ? root.editing.selectGardenWateringCanRequestID : 0
            onIsWateringCanSelectedChanged: if (root.editing)
                                                root.editing.selectedGardenWateringCan = isWateringCanSelected
        }

        Text {
            Layout.fillWidth: true
            text: "Tip: move the watering can inside a plant\u2019s green box to grow leaves."
            wrapMode: Text.WordWrap
            font: Appearance.captionPlainFont
            color: Appearance.noteText
        }
    }
}
