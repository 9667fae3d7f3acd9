import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls

// The search field of a popover picker. It keeps the keyboard while the
// popover is open: the arrows move through `list` (a ListView or GridView)
// and Return picks its current item (`picked(index)`).
TextField {
    id: root

    property Item list
    signal picked(int index)

    implicitHeight: 28
    leftPadding: 8
    rightPadding: 8
    font: Appearance.titlePlainFont
    color: Appearance.textPrimary
    placeholderTextColor: Appearance.placeholderText
    selectByMouse: true
    Accessible.name: placeholderText
    background: Rectangle {
        radius: 6
        color: Appearance.searchFieldFill
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Appearance.focusMark : Appearance.fieldOutline
    }

    function move(step) {
        // The list is any view with a count and a current row.
        if (!list || list.count === 0) // qmllint disable type
            return
        if (list.currentIndex < 0) {
            list.currentIndex = 0
        } else if (list instanceof GridView) {
            if (step > 0) list.moveCurrentIndexDown(); else list.moveCurrentIndexUp()
        } else {
            list.currentIndex = Math.max(0, Math.min(list.count - 1, list.currentIndex + step))
        }
        list.positionViewAtIndex(list.currentIndex, ListView.Contain)
    }
    Keys.onDownPressed: move(1)
    Keys.onUpPressed: move(-1)
    Keys.onRightPressed: event => {
        if (list instanceof GridView && list.count > 0) list.moveCurrentIndexRight(); else event.accepted = false
    }
    Keys.onLeftPressed: event => {
        if (list instanceof GridView && list.count > 0) list.moveCurrentIndexLeft(); else event.accepted = false
    }
    Keys.onReturnPressed: {
        // The list is any view with a count and a current row.
        if (list && list.currentIndex >= 0 && list.currentIndex < list.count) // qmllint disable type
            picked(list.currentIndex)
    }
}
