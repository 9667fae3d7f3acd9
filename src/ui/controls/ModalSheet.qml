import QtQuick
import QtQuick.Controls

// A confirmation card shown over its window, the rest dimmed: open while
// `shown`, closed by Escape as by Cancel (`cancelRequested`). The owner
// lowers `shown` when the user answers. Closing gives the keyboard back to
// the control that had it, so Tab goes on from there rather than from the
// window's first control. A screen reader meets the content as the dialog
// (it names and describes itself): the popup's own frame, an unnamed dialog
// of its own round it, is left out of the reader's tree.
//
//     ModalSheet { shown: model.asking; onCancelRequested: model.cancel()
//                  contentItem: ConfirmationCard { ... } }
Popup {
    id: sheet
    property bool shown
    signal cancelRequested()
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: null
    Overlay.modal: Rectangle { color: Appearance.modalScrim }
    onShownChanged: shown ? open() : close()
    Component.onCompleted: {
        // The frame the popup puts round its content (its contentItem's
        // parent) has no accessible name to give.
        if (contentItem && contentItem.parent)
            contentItem.parent.Accessible.ignored = true
        if (shown)
            open()
    }

    // Made null by QML if the control goes while the sheet is open (a
    // deleted scene's card).
    property Item focusBefore: null
    onAboutToShow: focusBefore = parent && parent.Window.window ? parent.Window.window.activeFocusItem : null
    onClosed: {
        // Closed by Escape: the same as Cancel.
        if (shown)
            cancelRequested()
        if (focusBefore && focusBefore.visible)
            focusBefore.forceActiveFocus(Qt.PopupFocusReason)
        focusBefore = null
    }
}
