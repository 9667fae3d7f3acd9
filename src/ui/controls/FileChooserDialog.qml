import QtQuick
import QtQuick.Dialogs
import Halcyonite.Controls

// The file dialog the panels open: the desktop's own file chooser through
// the XDG desktop portal where one runs (DesktopFileChooser), else Qt
// Quick's own dialog, which this is. Either way `chosen()` says a choice was
// made and `chosenFile` / `chosenFiles` hold it, as file URLs that keep the
// names' bytes (a name that is not valid UTF-8 still opens).
//
// Saving in Qt Quick's own dialog, Return or Enter in its name field saves
// as its Save button does, and the file saved is the one its name field
// names (FallbackFileDialog).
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

    // Qt Quick's own dialog once it has shown (never, where the desktop's
    // chooser serves), and its name field when it saves: Qt 6.4 lets Return
    // there only end the editing, and lets the field keep a typed name once
    // another file is selected.
    // Both are Qt's own items, which it does not describe to the lint: what
    // is read of them below is marked for it.
    property QtObject shownDialog: null
    property QtObject nameField: null
    // The name as typed: once the typing ends, Qt 6.4 reads the field as an
    // address and writes back only what comes before a "#" or "?" in it
    // ("Dusk #1" becomes "Dusk "), so the field no longer holds it.
    property string typedName
    // The name to save under as the user last chose it: the one offered,
    // one typed, or a file's row picked. Qt 6.4 selects an entry of each
    // folder it enters and shows that entry's name in the field: the name
    // chosen is put back, so entering a folder keeps the suggested
    // "Wet Night.hyx" (SaveFile only).
    property string intendedName
    property url seenFolder
    function keepIntendedName() {
        if (!nameField || intendedName === "")
            return
        const name = intendedName
        // Qt's Save acts on the selection (a folder selected is entered,
        // not saved into): the selection is the named file, here.
        shownDialog.selectedFile = DialogFolders.fileIn(shownDialog.currentFolder, name) // qmllint disable type
        nameField.text = name // qmllint disable type
        typedName = name
        intendedName = name
    }
    function folderEntered() {
        const folder = shownDialog.currentFolder // qmllint disable type
        if (String(folder) === String(seenFolder))
            return false
        seenFolder = folder
        // After Qt has shown its own selection's name.
        // Qt.callLater is a method; Qt 6.4 describes it as a property.
        Qt.callLater(keepIntendedName) // qmllint disable type
        return true
    }
    readonly property Connections nameFieldReturn: Connections {
        target: dialog.nameField
        function onTextEdited() {
            dialog.typedName = dialog.nameField.text // qmllint disable type
            dialog.intendedName = dialog.typedName
        }
        function onAccepted() {
            if (dialog.visible && (dialog.typedName.length > 0 || dialog.nameField.text.length > 0)) // qmllint disable type
                dialog.accept()
        }
    }
    readonly property Connections selectedName: Connections {
        target: dialog.nameField ? dialog.shownDialog : null
        function onSelectedFileChanged() {
            // The dialog's own pick in a folder it enters names nothing.
            if (dialog.folderEntered())
                return
            // A row chosen in the list names a file of its own; what Qt
            // makes of typed text is an address without a scheme.
            if (String(dialog.shownDialog.selectedFile).startsWith("file:")) // qmllint disable type
                dialog.typedName = ""
            FallbackFileDialog.showSelectedName(dialog.shownDialog)
            if (!DialogFolders.isFolder(dialog.shownDialog.selectedFile) && dialog.nameField.text !== "") // qmllint disable type
                dialog.intendedName = dialog.nameField.text // qmllint disable type
        }
        function onCurrentFolderChanged() { dialog.folderEntered() }
    }
    // Opening, the row drawn as chosen is the one taken, a click on it or
    // not. Saving, the name field keeps the name proposed.
    readonly property Connections highlightedRow: Connections {
        target: dialog.shownDialog && dialog.fileMode !== FileDialog.SaveFile
                ? dialog.shownDialog.contentItem : null // qmllint disable type
        function onCurrentItemChanged() {
            FallbackFileDialog.selectHighlightedRow(dialog.shownDialog)
        }
    }
    function savedFile() {
        return typedName.length > 0 ? DialogFolders.fileIn(shownDialog.currentFolder, typedName) // qmllint disable type
                                    : FallbackFileDialog.namedFile(shownDialog, selectedFile)
    }

    currentFolder: DialogFolders.start

    // Opens the chooser; by the time Qt's dialog says it is visible it
    // holds the keyboard already, so the owner is noted here, before.
    function openAndReturn() {
        // The dialog's window is a Qt Quick window; Qt declares it a plain one.
        keyboardOwner = parentWindow ? parentWindow.activeFocusItem : null // qmllint disable type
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

    onAccepted: finish(fileMode === FileDialog.OpenFiles ? selectedFiles
                       : fileMode === FileDialog.SaveFile ? [savedFile()]
                       : [selectedFile])
    onVisibleChanged: {
        if (visible) {
            typedName = ""
            shownDialog = FallbackFileDialog.shown(dialog, parentWindow)
            FallbackFileDialog.dress(shownDialog, Appearance.dark)
            FallbackFileDialog.nameForReaders(shownDialog)
            FallbackFileDialog.keepTabOrder(shownDialog)
            if (fileMode !== FileDialog.SaveFile)
                FallbackFileDialog.selectHighlightedRow(shownDialog)
            nameField = fileMode === FileDialog.SaveFile ? FallbackFileDialog.nameField(shownDialog) : null
            seenFolder = shownDialog ? shownDialog.currentFolder : "" // qmllint disable type
            intendedName = ""
            if (nameField) {
                FallbackFileDialog.showSelectedName(shownDialog)
                intendedName = nameField.text // qmllint disable type
            }
        } else {
            giveKeyboardBack()
        }
    }
}
