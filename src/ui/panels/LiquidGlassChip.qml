import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls

// A chip of the liquid glass panel: a symbol, and a title when it has one
// (the image sizing chips), or the symbol alone in a 32-point square (the
// lens shapes, named by their tooltip). A press, Space or Return sends
// `activated`, also on the chip already selected.
Pressable {
    id: root

    property string symbol
    property string title
    property string tooltip
    signal activated()

    readonly property bool square: title === ""
    implicitWidth: square ? 32 : label.implicitWidth + 20
    implicitHeight: square ? 32 : label.implicitHeight + 12
    background: Rectangle {
        radius: 8
        color: root.selected ? Appearance.selectedFill : Appearance.controlFill
    }

    readonly property color ink: selected ? Appearance.textPrimary
                               : square ? Appearance.footnoteText : Appearance.glassChipText

    text: square ? tooltip : title
    Accessible.checkable: true
    Accessible.checked: selected
    onClicked: activated()

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: root.square ? 14 : 10
            color: root.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.square
            text: root.title
            Accessible.ignored: true
            font: Appearance.captionStrongFont
            color: root.ink
        }
    }
    ToolTip.visible: root.tooltip !== "" && hovered
    ToolTip.text: root.tooltip
    ToolTip.delay: 500
}
