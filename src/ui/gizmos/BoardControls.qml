import QtQuick
import Halcyonite.Controls

// The two controls of a selected item on the garden board: the round red
// "minus" button at the top-left corner and the resize handle at the
// top-right, each centred `inset` points inside its corner. The handle
// reports drags in the coordinates of `board`; from the keyboard each arrow
// is a 10-point drag that way (right and up enlarge, left and down shrink).
Item {
    id: root

    property Item boardArea
    property real inset: 4
    property real minusInset: 4
    property string itemName
    signal minusClicked()
    signal resizeChanged(real dx, real dy)
    signal resizeEnded()

    // The button is 20 across; the pointer may land up to 8 past its edge.
    Pressable {
        id: minus
        objectName: "minusButton"
        x: root.minusInset - 18; y: root.minusInset - 18
        width: 36; height: 36
        topInset: 8; bottomInset: 8; leftInset: 8; rightInset: 8
        text: "Remove " + root.itemName
        onClicked: root.minusClicked()
        // The shared ring: a wider edge in its own pale red was too faint
        // a mark.
        background: Rectangle {
            radius: 10
            color: Appearance.removeControlFill
            border.width: 1
            border.color: Appearance.removeControlEdge
        }
        SymbolIcon {
            anchors.centerIn: parent
            name: "minus"; size: 9
            color: Appearance.removeControlText
        }
    }
    Rectangle {
        objectName: "resizeHandle"
        x: root.width - root.inset - 10; y: root.inset - 10
        width: 20; height: 20; radius: 10
        color: Appearance.handleBackground
        border.width: 1
        border.color: Appearance.textTertiary
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "Resize " + root.itemName
        function nudge(dx, dy) {
            root.resizeChanged(dx, dy)
            root.resizeEnded()
        }
        Keys.onRightPressed: nudge(10, 0)
        Keys.onUpPressed: nudge(0, -10)
        Keys.onLeftPressed: nudge(-10, 0)
        Keys.onDownPressed: nudge(0, 10)
        Rectangle {
            visible: parent.activeFocus
            anchors.fill: parent; anchors.margins: -2
            radius: width / 2; color: "transparent"
            border.width: 2; border.color: Appearance.focusMark
        }
        SymbolIcon {
            anchors.centerIn: parent
            name: "arrow.up.right.and.arrow.down.left"; size: 10
            color: Appearance.textSecondary
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            preventStealing: true
            property point start
            onPressed: mouse => start = mapToItem(root.boardArea, mouse.x, mouse.y)
            onPositionChanged: mouse => {
                const p = mapToItem(root.boardArea, mouse.x, mouse.y)
                root.resizeChanged(p.x - start.x, p.y - start.y)
            }
            onReleased: root.resizeEnded()
        }
    }
}
