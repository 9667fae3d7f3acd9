import QtQuick
import Halcyonite.Components

// A round paging button beside a sideways strip (the scene rows, the plant
// catalogue): its chevron dims and it takes no click, Space or Return while
// the strip cannot page that way. The owner places it and says when it shows.
Rectangle {
    id: root

    property string icon
    property string label
    property bool pressable
    property real symbolSize: 14
    property color fill: Appearance.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.96)
    property color edge: Appearance.ink(0.14, 0.12)
    property color inkEnabled: Appearance.ink(0.82, 0.88)
    property color inkDisabled: Appearance.ink(0.28, 0.30)
    signal activated()

    width: 34
    height: width
    radius: width / 2
    color: fill
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Appearance.effectAccent : edge
    // Always in the tab chain: a chevron that pages to the end and so turns
    // off must not drop the focus it holds.
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (pressable) activated()
    Keys.onSpacePressed: if (pressable) activated()
    Keys.onReturnPressed: if (pressable) activated()

    SymbolIcon {
        anchors.centerIn: parent
        name: root.icon
        size: root.symbolSize
        color: root.pressable ? root.inkEnabled : root.inkDisabled
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.pressable
        onClicked: root.activated()
    }
}
