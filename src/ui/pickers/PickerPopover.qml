import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls

// The popover of the pickers, below its trigger (the parent), or above it
// where the window has no room below: one background for all of them,
// closed by a pick, Escape or a click outside. Its margins keep it inside
// the window, so a trigger near an edge does not get a popover cut off.
// A press on the trigger itself does not close it first, so the trigger's
// own click decides. Closing gives the keyboard back to the trigger.
Popup {
    id: root

    y: parent ? parent.height + 4 : 0
    margins: 8
    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    onAboutToShow: {
        if (!parent || !parent.Window.window)
            return
        const below = parent.mapToItem(null, 0, parent.height).y + 4 + height + margins
        const above = parent.mapToItem(null, 0, 0).y - 4 - height - margins
        y = below > parent.Window.height && above >= 0 ? -height - 4 : parent.height + 4
    }
    // The keyboard goes back to the trigger, so Space opens it again.
    onClosed: if (parent && parent.activeFocusOnTab) parent.forceActiveFocus(Qt.PopupFocusReason)
    background: Rectangle {
        radius: 10
        color: Appearance.popoverBackground
        border.width: 1
        border.color: Appearance.separator
    }
}
