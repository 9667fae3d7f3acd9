import QtQuick
import QtQuick.Layouts
import Halcyonite.Components
import Halcyonite.Panels

// The plant list of the garden panel: "Planted Items" with the count and
// "Add Plant", the selected slot, a chip per plant (pressing one selects
// it; the selected one's badge removes it), the growth row with the
// watering can's button, then the selected plant's size and vase colour.
// The rules are GardenInstanceEditor's.
PanelSection {
    id: root

    property QtObject windowState
    readonly property QtObject store: windowState ? windowState.settings : null
    readonly property alias editor: plants

    GardenInstanceEditor {
        id: plants
        store: root.store
        windowState: root.windowState
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            OptionTitle {
                title: "Planted Items"
                infoText: "Add plants, select one, then drag it around the board."
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "plantCount"
                text: plants.count
                font.family: Appearance.monospaceFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Appearance.ink(0.56, 0.5)
            }
            PanelButton {
                objectName: "addPlant"
                text: "Add Plant"
                symbol: "plus"
                ink: Appearance.dark ? Qt.rgba(0.73, 0.96, 0.76, 1) : Qt.rgba(0.08, 0.35, 0.16, 1)
                fill: Appearance.dark ? Qt.rgba(0.22, 0.42, 0.24, 0.7) : Qt.rgba(0.86, 0.97, 0.87, 0.95)
                edge: Appearance.dark ? Qt.rgba(0.56, 0.86, 0.6, 0.62) : Qt.rgba(0.45, 0.74, 0.49, 0.7)
                accessibleDescription: "Adds the next plant and selects it."
                onActivated: plants.addPlant()
            }
        }

        Text {
            visible: plants.count >= 2
            text: "Selected plant slot " + (plants.selectedIndex + 1)
            font.family: Appearance.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Appearance.ink(0.72, 0.72)
        }

        InstanceChips {
            Layout.fillWidth: true
            source: plants
            count: plants.count
            selectedIndex: plants.selectedIndex
            removable: true
            label: i => plants.chipText(i)
            selectedFill: Qt.rgba(0.56, 0.88, 0.52, Appearance.dark ? 0.5 : 0.3)
            selectedEdge: Qt.rgba(0.68, 0.94, 0.62, 0.88)
            chipName: "plantChip:"
            removeName: "removePlant"
            selectName: i => "Select plant " + (i + 1)
            selectDescription: "Selects this plant for editing."
            removeAccessibleName: i => "Remove plant " + (i + 1)
            onSelected: i => plants.selectInstance(i)
            onRemoved: i => plants.deletePlant(i)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                objectName: "growth"
                text: "Growth " + Math.min(Math.max(plants.growthScale / 0.7, 1.0), 1.6).toFixed(2) + "x"
                font.family: Appearance.monospaceFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Appearance.ink(0.52, 0.5)
            }
            PanelButton {
                objectName: "resetSelectedGrowth"
                enabled: plants.growthScale > 0.701
                text: "Reset Selected Growth"
                symbol: "arrow.counterclockwise"
                accessibleName: "Reset selected plant growth"
                accessibleDescription: "Sets leaf or fruit growth for the selected plant back to one times."
                onActivated: plants.resetSelectedGrowth()
            }
            Item { Layout.fillWidth: true }
            PanelButton {
                objectName: "wateringCan"
                readonly property color tone: plants.wateringCanVisible ? Qt.rgba(0.86, 0.24, 0.22, 1)
                                                                        : Qt.rgba(0.2, 0.62, 0.3, 1)
                text: plants.wateringCanVisible ? "Remove Watering Can" : "Add Watering Can"
                symbol: plants.wateringCanVisible ? "minus" : "plus"
                ink: tone
                fill: Qt.rgba(tone.r, tone.g, tone.b, Appearance.dark ? 0.18 : 0.1)
                edge: Qt.rgba(tone.r, tone.g, tone.b, 0.35)
                accessibleDescription: "Puts the watering can on the board or takes it off."
                onActivated: plants.toggleWateringCan()
            }
        }
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "gardenPlant"
        custom: plants
    }

    ColorControlCard {
        objectName: "vaseColor"
        Layout.fillWidth: true
        title: "Vase Color"
        minHeight: 118
        color: plants.vaseColor
        onPicked: c => plants.vaseColor = c
    }
}
