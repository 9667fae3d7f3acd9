import QtQuick
import QtQuick.Dialogs
import Halcyonite.Controls
import Halcyonite.Main

// The Saved Scenes page: the save row with import, the status line, the
// current theme's scenes, then every other scene. The rules and texts are
// SceneLibraryModel's; the two file dialogs hand their choice to it.
SectionCard {
    id: root
    property MainWindowState windowState
    readonly property SceneLibraryModel model: windowState ? WindowModels.sceneLibrary(windowState) : null
    property string exportingSceneId
    readonly property alias exportDialog: exportDialog
    readonly property alias importDialog: importDialog

    objectName: "sceneLibraryPanel"
    title: "Scene Library"
    icon: "square.stack.3d.up.fill"
    accessory: [
        Rectangle {
            objectName: "sceneCount"
            width: countText.implicitWidth + 20
            height: countText.implicitHeight + 10
            radius: 6
            color: Appearance.controlFill
            border.width: 1
            border.color: Appearance.guideLine
            Accessible.role: Accessible.StaticText
            Accessible.name: countText.text
            Text {
                id: countText
                objectName: "sceneCountText"
                anchors.centerIn: parent
                text: root.model ? root.model.countText : ""
                font: Appearance.captionStrongFont
                color: Appearance.countText
            }
        }
    ]
    contentSpacing: 14

    // The last card of a list was deleted: the focus goes to the other
    // list's first card, else to the line that says the theme has none.
    function focusAfterEmptied(section) {
        const other = section === currentScenes ? otherScenes : currentScenes
        if (other.visible && other.focusCard(0))
            return
        emptyThemeText.forceActiveFocus(Qt.OtherFocusReason)
    }

    function beginExport(sceneId) {
        exportingSceneId = sceneId
        exportDialog.selectedFile = DialogFolders.fileIn(exportDialog.currentFolder, root.model.exportFileName(sceneId))
        exportDialog.openAndReturn()
    }

    SaveSceneRow {
        width: parent.width
        windowState: root.windowState
        showsImportButton: true
        nameFieldWidth: 220
        onImportRequested: importDialog.openAndReturn()
    }

    Line {
        objectName: "libraryStatus"
        visible: text !== ""
        text: root.model ? root.model.libraryStatus : ""
        color: Appearance.textMuted
    }
    Line {
        objectName: "sceneLibraryMessage"
        visible: text !== ""
        text: root.model ? root.model.statusMessage : ""
        color: Appearance.textMuted
        // What came of a save, an export or an import (a refused file and
        // why) is met by a screen reader as an alert, read when it shows;
        // while there is nothing to say it is out of the reader's tree.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        Accessible.ignored: !visible
    }

    Line {
        id: emptyThemeText
        objectName: "emptyThemeText"
        visible: root.model !== null && !root.model.hasCurrentScenes
        text: root.model ? root.model.emptyText : ""
        font.pixelSize: 12
        color: Appearance.inactiveText
        // Where the focus rests when no card is left to take it. Hidden,
        // it leaves the reader's tree: a reader would meet something to
        // focus with no place on the screen.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.focusable: true
        Accessible.ignored: !visible
    }
    Section {
        id: currentScenes
        objectName: "currentScenes"
        visible: root.model !== null && root.model.hasCurrentScenes
        title: root.model ? root.model.currentTitle : ""
        scenes: root.model ? root.model.currentScenes : null
    }
    Rectangle {
        objectName: "scenesDivider"
        visible: root.model !== null && root.model.showsDivider
        width: parent.width
        height: 1
        radius: 0.5
        color: Appearance.highlightFill
    }
    Section {
        id: otherScenes
        objectName: "otherScenes"
        visible: root.model !== null && root.model.hasOtherScenes
        title: "Other Scenes"
        scenes: root.model ? root.model.otherScenes : null
    }

    FileChooserDialog {
        id: exportDialog
        // The panel may be made before it is put in its window: follow it.
        parentWindow: root.Window.window
        title: "Export Scene"
        fileMode: FileDialog.SaveFile
        // Qt Quick's own dialog labels its button "Open" in every mode.
        acceptLabel: "Save"
        nameFilters: ["Scene files (*.hyx)", "All files (*)"]
        onChosen: root.model.exportScene(root.exportingSceneId, chosenFile)
    }
    FileChooserDialog {
        id: importDialog
        // The panel may be made before it is put in its window: follow it.
        parentWindow: root.Window.window
        title: "Import Scenes"
        fileMode: FileDialog.OpenFiles
        acceptLabel: "Import"
        // Scene files first: the chooser starts on the filter that shows them.
        nameFilters: ["Scene files (*.hyx)", "All files (*)"]
        onChosen: root.model.importScenes(chosenFiles)
    }

    component Line: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Appearance.captionFont
    }

    component Section: Column {
        id: section
        property string title
        property SceneListModel scenes
        function focusCard(index) { return strip.focusCard(index) }
        width: parent ? parent.width : 0
        spacing: 6
        Text {
            text: section.title
            font: Appearance.bodyStrongFont
            color: Appearance.textSecondary
        }
        SceneCardStrip {
            id: strip
            width: parent.width
            scenes: section.scenes
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            library: root.model // qmllint disable unqualified
            sceneStore: root.windowState ? root.windowState.sceneLibrary : null // qmllint disable unqualified
            onExportRequested: id => root.beginExport(id)
            onEmptiedByDelete: root.focusAfterEmptied(section) // qmllint disable unqualified
        }
    }
}
