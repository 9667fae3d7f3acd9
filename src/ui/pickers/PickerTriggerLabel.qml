import QtQuick
import Halcyonite.Controls

// The rounded chip that opens a popover picker: the picker's content, then
// "chevron.down". The ticker pickers pad it 8 vertically and fix its width
// (`fixedWidth`); the content then takes the width left, cut to one line.
// Tab reaches it; a click, Space, Return or Enter opens (`activated`). A
// popover declared inside it sets `parent: root`: the default property would
// hang it from the content row, which places it wrongly and takes no
// keyboard back.
Pressable {
    id: root

    default property alias content: contentRow.data
    property real fixedWidth: 0
    property string accessibleName
    // A chip that opens nothing (the palette's Close) shows no chevron.
    property bool opensMenu: true
    readonly property color foreground: Appearance.pickerValueText
    readonly property real contentWidth: fixedWidth > 0 ? fixedWidth - 20 - (opensMenu ? chevron.width + 7 : 0) : -1
    signal activated()

    implicitWidth: fixedWidth > 0 ? fixedWidth : row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 2 * verticalPadding
    verticalPadding: 6
    Accessible.name: accessibleName
    onClicked: activated()

    clip: true
    // Its own focus look (the accent edge), in place of the ring.
    showsFocusRing: false
    background: Rectangle {
        radius: 8
        color: Appearance.controlSurface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Appearance.focusMark : Appearance.separator
    }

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
}
