import QtQuick
import Halcyonite.Controls

// One row of a popover picker's list: the selected row has the shared
// highlight (`highlighted`), the row under the keyboard an outline. A
// click, or Space or Return from the list, picks it (`picked`).
PressableListItem {
    id: root

    property bool current
    property string accessibleName
    default property alias content: body.data
    signal picked()

    horizontalPadding: 10
    verticalPadding: 6
    // As tall as its first part (the row's text), whatever its anchors.
    implicitHeight: (body.children.length > 0 ? body.children[0].implicitHeight : 0) + 2 * verticalPadding
    Accessible.name: accessibleName
    onClicked: picked()
    // The list gives its current row the focus; the outline marks it.
    showsFocusRing: false

    background: Rectangle {
        radius: 6
        color: root.highlighted ? Appearance.highlightFill : "transparent"
        border.width: root.current ? 2 : 0
        border.color: Appearance.focusMark
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: root.horizontalPadding
        anchors.rightMargin: root.horizontalPadding
        anchors.topMargin: root.verticalPadding
        anchors.bottomMargin: root.verticalPadding
    }
}
