import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Panels

// The plant list of the garden panel: "Planted Items" with the count and
// "Add Plant", the selected slot, a chip per plant (pressing one selects
// it; the selected one's badge removes it), and the growth row with the
// two resets and the watering can's button. The rules are the editor's.
ColumnLayout {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    required property GardenInstanceEditor editor
    readonly property GardenInstanceEditor plants: editor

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
            text: root.plants.count
            font: Appearance.monospaceStrongFont
            color: Appearance.textTertiary
        }
        PanelButton {
            objectName: "addPlant"
            text: "Add Plant"
            symbol: "plus"
            ink: Appearance.plantText
            fill: Appearance.plantFill
            edge: Appearance.plantEdge
            accessibleDescription: "Adds the next plant and selects it."
            onActivated: root.plants.addPlant()
        }
    }

    Text {
        visible: root.plants.count >= 2
        text: "Selected plant slot " + (root.plants.selectedIndex + 1)
        font: Appearance.bodyStrongFont
        color: Appearance.textSecondary
    }

    InstanceChips {
        Layout.fillWidth: true
        source: root.plants
        count: root.plants.count
        selectedIndex: root.plants.selectedIndex
        removable: true
        label: i => plants.chipText(i)
        selectedFill: Appearance.selectedPlantChipFill
        selectedEdge: Appearance.selectedPlantChipEdge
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
            text: root.plants.growthText
            font: Appearance.monospaceStrongFont
            color: Appearance.inactiveText
        }
        PanelButton {
            objectName: "resetSelectedGrowth"
            enabled: root.plants.growthScale > 0.701
            text: "Reset Selected Growth"
            symbol: "arrow.counterclockwise.circle"
            accessibleDescription: "Sets leaf or fruit growth for the selected plant back to one times."
            onActivated: root.plants.resetSelectedGrowth()
        }
        PanelButton {
            objectName: "resetAllGrowth"
            text: "Reset All Growth"
            symbol: "arrow.counterclockwise"
            accessibleDescription: "Sets leaf growth for every plant back to one times."
            onActivated: root.windowState.page.showResetAllGrowthConfirmation = true
        }
        Item { Layout.fillWidth: true }
        PanelButton {
            objectName: "wateringCan"
            readonly property bool removes: root.plants.wateringCanVisible
            text: removes ? "Remove Watering Can" : "Add Watering Can"
            symbol: removes ? "minus" : "plus"
            // Adding in green, removing in red.
            ink: removes ? Appearance.removeControlText
                         : Appearance.plantText
            fill: removes ? Appearance.removeControlFill
                          : Appearance.plantFill
            edge: removes ? Appearance.removeControlEdge
                          : Appearance.plantEdge
            accessibleDescription: "Puts the watering can on the board or takes it off."
            onActivated: root.plants.toggleWateringCan()
        }
    }
}
