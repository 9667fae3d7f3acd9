import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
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
            color: Appearance.textTertiary
        }
        PanelButton {
            objectName: "addHelix"
            text: "Add DNA"
            symbol: "plus"
            ink: Appearance.textPrimary
            fill: Appearance.controlSurface
            accessibleDescription: "Adds a double helix and selects it for editing."
            onActivated: root.editor.addInstance()
        }
    }

    Text {
        objectName: "editingNote"
        visible: root.editor.count >= 2
        text: "You are editing settings for DNA " + (root.editor.selectedIndex + 1)
        font: Appearance.bodyStrongFont
        color: Appearance.textSecondary
    }

    InstanceChips {
        Layout.fillWidth: true
        source: root.editor
        count: root.editor.count
        selectedIndex: root.editor.selectedIndex
        label: i => "DNA " + (i + 1)
        selectedFill: Appearance.selectedHelixFill
        selectedEdge: Appearance.selectedHelixEdge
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
        ink: Appearance.destructiveGlyph
        fill: Appearance.destructiveChipFill
        edge: Appearance.destructiveChipEdge
        accessibleDescription: "Removes the selected helix."
        onActivated: root.editor.deleteInstance(root.editor.selectedIndex)
    }
}
