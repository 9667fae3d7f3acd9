import QtQuick
import QtQuick.Dialogs
import Halcyonite.Controls

// The file dialog the panels open: the desktop's own file chooser through
// the XDG desktop portal where one runs (DesktopFileChooser), else Qt
// Quick's own dialog, which this is. Either way `chosen()` says a choice was
// made and `chosenFile` / `chosenFiles` hold it, as file URLs that keep the
// names' bytes (a name that is not valid UTF-8 still opens).
//
// It starts in the home folder, and when it closes the keyboard goes back
// to the control that had it when it opened: Qt Quick's own dialog is a
// popup in the window that takes the keyboard as it opens and leaves it with
// the window itself as it closes, so Tab would start again from the window's
// top.
//
//     FileChooserDialog { id: chooser; parentWindow: root.Window.window; title: "Choose a Video"
//                         onChosen: video.chooseVideo(chosenFile) }
//     onActivated: chooser.openAndReturn()
FileDialog {
    id: dialog

    // The control that had the keyboard when the dialog opened (null once
    // it is gone: QML lets go of a destroyed item).
    property Item keyboardOwner: null
    // The last choice: its first file, and all its files.
    property url chosenFile
    property var chosenFiles: []
    signal chosen()

    readonly property DesktopFileChooser desktop: DesktopFileChooser {
        onChosen: files => dialog.finish(files)
        onCancelled: dialog.giveKeyboardBack()
    }

    currentFolder: DialogFolders.start

    // Opens the chooser; by the time Qt's dialog says it is visible it
    // holds the keyboard already, so the owner is noted here, before.
    function openAndReturn() {
        keyboardOwner = parentWindow ? parentWindow.activeFocusItem : null
        if (desktop.available)
            desktop.choose(title, fileMode, acceptLabel, nameFilters, currentFolder, selectedFile, parentWindow)
        else
            open()
    }

    function finish(files) {
        chosenFiles = files
        chosenFile = files.length > 0 ? files[0] : ""
        giveKeyboardBack()
        chosen()
    }

    function giveKeyboardBack() {
        const owner = keyboardOwner
        keyboardOwner = null
        if (owner && owner.visible && owner.enabled)
            owner.forceActiveFocus(Qt.PopupFocusReason)
    }

    onAccepted: finish(fileMode === FileDialog.OpenFiles ? selectedFiles : [selectedFile])
    onVisibleChanged: {
        if (visible)
            desktop.dressFallback(dialog, parentWindow, Appearance.dark)
        else
            giveKeyboardBack()
    }
}
