import QtQuick
import Halcyonite.Controls

// One category chip of the feedback sheet: symbol and label on a rounded
// plate, filled with the accent while selected. The label is shown as it
// stands. Stays live while a post runs. The chips are one set of which one
// is chosen: a screen reader hears radio buttons, the chosen one checked.
PressableRadio {
    id: root

    property string label
    property string symbol
    property bool selected

    readonly property color textColor: selected ? Appearance.textOnSelectedChip : Appearance.chipText

    readonly property real labelRoom: width - 8 - chipSymbol.width - chipLabel.spacing

    // Wide enough for its label at 11 points, with room either side; every
    // chip as tall as one with an 11-point label, whatever size its own
    // label is set in.
    implicitWidth: Math.ceil(fullLabel.advanceWidth) + chipSymbol.width + chipLabel.spacing + 8 + 16
    implicitHeight: Math.ceil(labelFont.height) + 12
    text: label
    // The sheet's model keeps the choice.
    checked: selected
    autoExclusive: false
    // The plate's own edge is the keyboard's mark.
    showsFocusRing: false
    background: Rectangle {
        radius: 8
        color: root.selected ? Appearance.selectedChipFill
                             : Appearance.controlSurface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.selected || root.activeFocus ? Appearance.selectedEdge : Appearance.separator
    }

    Row {
        id: chipLabel
        anchors.centerIn: parent
        spacing: 4

        SymbolIcon {
            id: chipSymbol
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: 10
            color: root.textColor
        }
        Text {
            objectName: "chipLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font.family: Appearance.fontFamily
            // A label wider than its third of the row is set smaller rather
            // than spilling over the plate.
            font.pixelSize: Math.max(8, Math.min(11, Math.floor(11 * root.labelRoom / fullLabel.advanceWidth)))
            font.weight: Font.DemiBold
            color: root.textColor
        }
    }
    FontMetrics {
        id: labelFont
        font: Appearance.captionStrongFont
    }
    TextMetrics {
        id: fullLabel
        text: root.label
        font: labelFont.font
    }
}
