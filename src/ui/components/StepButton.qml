import QtQuick
import Halcyonite.Components

// A small plain button with a "plus" or "minus" symbol, as the slider row's
// step buttons; Space or Return presses it from the keyboard.
Rectangle {
    id: root

    property string symbol: "plus"
    property string accessibleName: symbol
    signal clicked()

    implicitWidth: 66
    implicitHeight: 20
    radius: Appearance.buttonRadius
    color: mouse.pressed ? Appearance.ink(0.08, 0.14) : Appearance.surface(0.98, 0.08)
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Appearance.effectAccent : Appearance.ink(0.12, 0.10)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: root.clicked()
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()

    SymbolIcon {
        anchors.centerIn: parent
        name: root.symbol
        size: 11
        color: Appearance.ink(0.78, 0.78)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
