import QtQuick
import Halcyonite.Controls

// A small plain button with a "plus" or "minus" symbol, as the slider row's
// step buttons; Space or Return presses it from the keyboard.
Pressable {
    id: root

    property string symbol: "plus"
    property string accessibleName: symbol

    implicitWidth: 66
    implicitHeight: 20
    Accessible.name: accessibleName

    background: Rectangle {
        radius: Appearance.buttonRadius
        color: root.pressed ? Appearance.ink(0.08, 0.14) : Appearance.surface(0.98, 0.08)
        border.width: 1
        border.color: Appearance.ink(0.12, 0.10)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: root.symbol
        size: 11
        color: Appearance.ink(0.78, 0.78)
    }
}
