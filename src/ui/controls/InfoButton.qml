import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls

// The small "info.circle" button after a control's title; a click shows the
// help text in a popover above it, a second click or a click outside closes
// it, and so does Escape. The popover has no arrow here; where the window
// has no room above the button it opens below, and it keeps inside the
// window's edges.
//
// The popover holds text alone, nothing to Tab to: it is a tip, not a place
// to keep the keyboard. Space, Return and Enter close it as they opened it,
// and Tab or Shift+Tab close it and go on to the next or previous control
// from where the keyboard was, as if it had not been open, the way a
// desktop's tip goes when the keyboard moves on.
Pressable {
    id: root

    // `text` is the help.
    // The control the help belongs to, for the accessible name.
    property string helpFor
    readonly property alias showInfo: popover.visible
    readonly property alias popup: popover

    implicitWidth: 14
    implicitHeight: 14
    // A round ring, 2 points out, round the symbol.
    ringTarget: ringBounds

    Accessible.name: helpFor !== "" ? "About " + helpFor : "Info"
    description: text
    onClicked: toggle()

    function toggle() {
        if (popover.visible)
            popover.close()
        else
            popover.open()
    }

    SymbolIcon {
        anchors.centerIn: parent
        name: "info.circle"
        size: 11
        color: Appearance.footnoteText
    }
    Item {
        id: ringBounds
        anchors.fill: parent
        readonly property real radius: width / 2
    }

    Popup {
        id: popover
        objectName: "infoPopover"
        // Pressing the button itself must not close it first and reopen it on
        // release: the button's click does the closing.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        x: (root.width - width) / 2
        margins: 8
        // It takes the keyboard, however it was opened, so Escape closes
        // it; the keyboard then goes back where it was.
        focus: true
        property Item focusBefore: null
        // Its place is worked out as it opens, never bound to its own
        // height: Qt Quick resizes a popover to fit the window, and a place
        // that followed the height was polished again without end.
        onAboutToShow: {
            focusBefore = root.Window.window ? root.Window.window.activeFocusItem : null
            const top = root.mapToItem(null, 0, 0).y
            y = top - 6 - height - margins < 0 ? root.height + 6 : -height - 6
        }
        onClosed: {
            if (focusBefore && focusBefore.visible)
                focusBefore.forceActiveFocus(Qt.PopupFocusReason)
            focusBefore = null
        }
        padding: 12
        width: 260 + 2 * padding
        background: Rectangle {
            radius: 8
            color: Appearance.tooltipBackground
            border.width: 1
            border.color: Appearance.separator
        }
        contentItem: Text {
            objectName: "infoText"
            text: root.text
            wrapMode: Text.Wrap
            font: Appearance.bodyPlainFont
            color: Appearance.textPrimary
            // The popover's keys land here.
            focus: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Keys.onSpacePressed: popover.close()
            Keys.onReturnPressed: popover.close()
            Keys.onEnterPressed: popover.close()
            Keys.onTabPressed: popover.moveOn(true)
            Keys.onBacktabPressed: popover.moveOn(false)
        }
        function moveOn(forward) {
            // The keyboard goes back where it was (onClosed) and moves on from
            // there as the key asks; from the button when it was nowhere.
            const before = focusBefore
            const wasShown = before !== null && before.visible
            close()
            let next = root.nextItemInFocusChain(forward)
            if (wasShown)
                next = before.nextItemInFocusChain(forward)
            // Qt 6.4 describes the next item in the chain as a plain object.
            if (next)
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason) // qmllint disable type
        }
    }
}
