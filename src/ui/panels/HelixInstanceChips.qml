import QtQuick
import QtQuick.Layouts
import Halcyonite.Components
import Halcyonite.Panels

// The helix list of the helix panel: "DNA Instances" with the count and
// "Add DNA", the editing note and a chip per helix (pressing one selects
// it), "Delete Selected DNA" while two or more exist, then the selected
// helix's strand colour and strand rows. The rules are HelixInstanceEditor's.
PanelSection {
    id: root

    property QtObject windowState
    readonly property QtObject store: windowState ? windowState.settings : null
    readonly property alias editor: helices

    HelixInstanceEditor {
        id: helices
        store: root.store
        windowState: root.windowState
    }

    ColumnLayout {
        Layout.fillWidth: true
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
                text: helices.count
                font.family: Appearance.monospaceFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Appearance.ink(0.56, 0.5)
            }
            PanelButton {
                objectName: "addHelix"
                text: "Add DNA"
                symbol: "plus"
                ink: Appearance.ink(0.92, 0.92)
                fill: Appearance.surface(0.96, 0.07)
                accessibleDescription: "Adds a double helix and selects it for editing."
                onActivated: helices.addInstance()
            }
        }

        Text {
            visible: helices.count >= 2
            text: "You are editing settings for DNA " + (helices.selectedIndex + 1)
            font.family: Appearance.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Appearance.ink(0.72, 0.72)
        }

        InstanceChips {
            Layout.fillWidth: true
            source: helices
            count: helices.count
            selectedIndex: helices.selectedIndex
            label: i => "DNA " + (i + 1)
            selectedFill: Qt.rgba(0.4, 0.75, 0.96, Appearance.dark ? 0.5 : 0.3)
            selectedEdge: Qt.rgba(0.52, 0.84, 1.0, 0.88)
            chipName: "helixChip:"
            selectName: i => "Select DNA " + (i + 1)
            selectDescription: "Selects this helix for editing."
            onSelected: i => helices.selectInstance(i)
        }

        PanelButton {
            objectName: "deleteHelix"
            visible: helices.count >= 2
            text: "Delete Selected DNA"
            symbol: "trash"
            ink: Qt.rgba(1, 0.23, 0.19, 0.92)
            fill: Qt.rgba(1, 0.23, 0.19, Appearance.dark ? 0.18 : 0.1)
            edge: Qt.rgba(1, 0.23, 0.19, 0.35)
            accessibleDescription: "Removes the selected helix."
            onActivated: helices.deleteInstance(helices.selectedIndex)
        }
    }

    ColorControlCard {
        objectName: "strandColor"
        Layout.fillWidth: true
        title: "Strand Color"
        minHeight: 118
        color: helices.strandColor
        onPicked: c => helices.strandColor = c
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "helixStrand"
        custom: helices
    }
}
