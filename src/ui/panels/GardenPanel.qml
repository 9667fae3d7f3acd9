import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Panels

// The garden theme's panel, top to bottom: the planted items, the board on
// its card, the plant catalogue, the grid (Breeze Power, Growth Rate, the
// selected plant's size and pot, the can's colour), and "Apply Vase Color To
// All" beside "Reset This Mode". One GardenInstanceEditor holds the rules of
// every block.
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null

    GardenInstanceEditor {
        id: plants
        store: root.store
        editingState: root.windowState ? root.windowState.panelEditing : null
    }

    GardenInstanceChips {
        Layout.fillWidth: true
        windowState: root.windowState
        editor: plants
    }

    // A press anywhere in the window, seen without taking it from the
    // control pressed: while it lasts, a plant grown by its size slider (or
    // its handle on the board) does not grow the board and push the slider
    // away from the pointer; the board takes its new height on release. The
    // handler sits on a bare layer made over the window's content, never in
    // this column's layout, because a control that takes a press keeps it
    // from the handlers of the items under it.
    property bool pointerDown: false
    property Item pointerLayer: null
    readonly property Item windowContent: Window.window ? Window.window.contentItem : null
    onWindowContentChanged: {
        if (pointerLayer)
            pointerLayer.destroy()
        pointerLayer = windowContent ? pointerLayerComponent.createObject(windowContent) : null
    }
    Component.onDestruction: if (pointerLayer) pointerLayer.destroy()
    Component {
        id: pointerLayerComponent
        Item {
            anchors.fill: parent
            z: 1000000
            PointHandler {
                acceptedButtons: Qt.LeftButton
                // Made by createObject, so it cannot be bound to this file.
                onActiveChanged: root.pointerDown = active // qmllint disable unqualified
            }
        }
    }

    GardenBoardCard {
        Layout.fillWidth: true
        windowState: root.windowState
        editor: plants
        holdsBoardHeight: root.pointerDown
    }

    GardenPlantCatalog {
        Layout.fillWidth: true
        windowState: root.windowState
        editor: plants
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "garden"
        custom: plants
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        PanelButton {
            objectName: "applyVaseColorToAll"
            Layout.fillWidth: true
            leading: true
            text: "Apply Vase Color To All"
            symbol: "paintbrush.pointed.fill"
            ink: Appearance.buttonInk
            fill: Appearance.controlSurface
            edge: Appearance.separator
            accessibleDescription: "Gives every plant the selected plant's pot colour, after you confirm."
            onActivated: root.windowState.page.showGardenApplyVaseColorConfirmation = true
        }
        ResetThisModeRow {
            Layout.fillWidth: false
            flush: true
            onActivated: root.windowState.page.requestModeReset()
        }
    }
}
