import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Components

// A chip of the liquid glass panel: a symbol, and a title when it has one
// (the image sizing chips), or the symbol alone in a 32-point square (the
// lens shapes, named by their tooltip). A press, Space or Return sends
// `activated`, also on the chip already selected.
Rectangle {
    id: root

    property string symbol
    property string title
    property string tooltip
    property bool selected: false
    signal activated()

    readonly property bool square: title === ""
    implicitWidth: square ? 32 : label.implicitWidth + 20
    implicitHeight: square ? 32 : label.implicitHeight + 12
    radius: 8
    color: selected ? Appearance.ink(0.12, 0.14) : Appearance.ink(0.05, 0.06)
    border.width: activeFocus ? 2 : 0
    border.color: Appearance.effectAccent
    activeFocusOnTab: true

    readonly property color ink: selected ? Appearance.ink(0.92, 0.92)
                               : square ? Appearance.ink(0.45, 0.42) : Appearance.ink(0.58, 0.55)

    Accessible.role: Accessible.Button
    Accessible.name: square ? tooltip : title
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: root.activated()
    Keys.onSpacePressed: root.activated()
    Keys.onReturnPressed: root.activated()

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
            font.family: Appearance.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: root.ink
        }
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }
    ToolTip.visible: root.tooltip !== "" && pointer.containsMouse
    ToolTip.text: root.tooltip
    ToolTip.delay: 500
}
