import QtQuick
import QtQuick.Dialogs
import Halcyonite.Components

// The file dialog the panels open. It starts in the home folder, and when it
// closes the keyboard goes back to the control that had it when it opened:
// Qt Quick's own dialog is a popup in the window that takes the keyboard as
// it opens and leaves it with the window itself as it closes, so Tab would
// start again from the window's top.
//
//     FileChooserDialog { id: chooser; parentWindow: root.Window.window; title: "Choose a Video" }
//     onActivated: chooser.openAndReturn()
FileDialog {
    id: dialog

    // The control that had the keyboard when the dialog opened (null once
    // it is gone: QML lets go of a destroyed item).
    property Item keyboardOwner: null

    currentFolder: DialogFolders.start

    // Opens the dialog; by the time it says it is visible the dialog holds
    // the keyboard already, so the owner is noted here, before.
    function openAndReturn() {
        keyboardOwner = parentWindow ? parentWindow.activeFocusItem : null
        open()
    }

    onVisibleChanged: {
        if (visible)
            return
        const owner = keyboardOwner
        keyboardOwner = null
        if (owner && owner.visible && owner.enabled)
            owner.forceActiveFocus(Qt.PopupFocusReason)
    }
}
