import QtQuick
import Halcyonite.Controls

// The rounded chip that opens a popover picker: the picker's content, then
// "chevron.down". The ticker pickers pad it 8 vertically and fix its width
// (`fixedWidth`); the content then takes the width left, cut to one line.
// Tab reaches it; Space or Return opens (`activated`). A popover declared
// inside it sets `parent: root`: the default property would hang it from the
// content row, which places it wrongly and takes no keyboard back.
Rectangle {
    id: root

    default property alias content: contentRow.data
    property real verticalPadding: 6
    property real fixedWidth: 0
    property string accessibleName
    // A chip that opens nothing (the palette's Close) shows no chevron.
    property bool opensMenu: true
    readonly property color foreground: Appearance.pickerValueText
    readonly property real contentWidth: fixedWidth > 0 ? fixedWidth - 20 - (opensMenu ? chevron.width + 7 : 0) : -1
    signal activated()

    implicitWidth: fixedWidth > 0 ? fixedWidth : row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 2 * verticalPadding
    radius: 8
    color: Appearance.controlSurface
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Appearance.effectAccent : Appearance.separator
    clip: true
    activeFocusOnTab: true

    Accessible.role: opensMenu ? Accessible.ButtonMenu : Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: activated()
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 10
        spacing: 7
        Row {
            id: contentRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
        }
        SymbolIcon {
            id: chevron
            visible: root.opensMenu
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 9
            color: root.foreground
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.activated()
    }
}
