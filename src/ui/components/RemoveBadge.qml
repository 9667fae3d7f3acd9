import QtQuick
import Halcyonite.Components

// The small round "minus" badge over a selected chip's corner (ticker
// bands, helices, plants). A button: a click, Space or Return sends
// `activated`; what is removed is the caller's.
Rectangle {
    id: root

    property string accessibleName: "Remove"
    property string accessibleDescription
    signal activated()

    width: 16
    height: 16
    radius: 8
    color: Appearance.dark ? Qt.rgba(0.32, 0.33, 0.37, 1) : Qt.rgba(1, 1, 1, 1)
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Appearance.effectAccent : Appearance.ink(0.22, 0.22)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.onPressAction: root.activated()
    Keys.onSpacePressed: root.activated()
    Keys.onReturnPressed: root.activated()

    SymbolIcon {
        anchors.centerIn: parent
        name: "minus"
        size: 8
        color: Appearance.ink(0.85, 0.9)
    }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        onClicked: root.activated()
    }
}
