import QtQuick
import Halcyonite.Controls

// One row of a popover picker's list: the selected row has the shared
// highlight, the row under the keyboard an outline. A click, Space or
// Return picks it (`picked`).
Rectangle {
    id: root

    property bool highlighted
    property bool current
    property string accessibleName
    property real horizontalPadding: 10
    property real verticalPadding: 6
    default property alias content: body.data
    signal picked()

    // As tall as its first part (the row's text), whatever its anchors.
    implicitHeight: (body.children.length > 0 ? body.children[0].implicitHeight : 0) + 2 * verticalPadding
    radius: 6
    color: highlighted ? Appearance.highlightFill : "transparent"
    border.width: current ? 1 : 0
    border.color: Appearance.effectAccent

    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleName
    Accessible.selected: highlighted
    Accessible.onPressAction: picked()
    Keys.onSpacePressed: picked()
    Keys.onReturnPressed: picked()

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: root.horizontalPadding
        anchors.rightMargin: root.horizontalPadding
        anchors.topMargin: root.verticalPadding
        anchors.bottomMargin: root.verticalPadding
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.picked()
    }
}
