import QtQuick
import QtQuick.Layouts
import Halcyonite.Components
import Halcyonite.Panels

// The helix list of the helix panel: "DNA Instances" with the count and
// "Add DNA", the editing note and a chip per helix (pressing one selects
// it), and "Delete Selected DNA" while two or more exist. The rules are the
// panel's HelixInstanceEditor's (`editor`).
ColumnLayout {
    id: root

    required property HelixInstanceEditor editor

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        OptionTitle {
            title: "DNA Instances"
            infoText: "Add multiple double helices and position each one on screen."
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "helixCount"
            text: root.editor.count
            font: Appearance.monospaceStrongFont
            color: Appearance.ink(0.56, 0.5)
        }
        PanelButton {
            objectName: "addHelix"
            text: "Add DNA"
            symbol: "plus"
            ink: Appearance.ink(0.92, 0.92)
            fill: Appearance.surface(0.96, 0.07)
            accessibleDescription: "Adds a double helix and selects it for editing."
            onActivated: root.editor.addInstance()
        }
    }

    Text {
        objectName: "editingNote"
        visible: root.editor.count >= 2
        text: "You are editing settings for DNA " + (root.editor.selectedIndex + 1)
        font: Appearance.bodyStrongFont
        color: Appearance.ink(0.72, 0.72)
    }

    InstanceChips {
        Layout.fillWidth: true
        source: root.editor
        count: root.editor.count
        selectedIndex: root.editor.selectedIndex
        label: i => "DNA " + (i + 1)
        selectedFill: Qt.rgba(0.4, 0.75, 0.96, Appearance.dark ? 0.5 : 0.3)
        selectedEdge: Qt.rgba(0.52, 0.84, 1.0, 0.88)
        chipName: "helixChip:"
        selectName: i => "Select DNA " + (i + 1)
        selectDescription: "Selects this helix for editing."
        onSelected: i => root.editor.selectInstance(i)
    }

    PanelButton {
        objectName: "deleteHelix"
        visible: root.editor.count >= 2
        text: "Delete Selected DNA"
        symbol: "trash"
        ink: Qt.rgba(1, 0.23, 0.19, 0.92)
        fill: Qt.rgba(1, 0.23, 0.19, Appearance.dark ? 0.18 : 0.1)
        edge: Qt.rgba(1, 0.23, 0.19, 0.35)
        accessibleDescription: "Removes the selected helix."
        onActivated: root.editor.deleteInstance(root.editor.selectedIndex)
    }
}
