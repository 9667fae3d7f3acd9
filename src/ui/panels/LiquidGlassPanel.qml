import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Panels

// Liquid glass: the wallpaper (its name, the upload button, how it is
// sized, a hint while there is none), the glass surface's sliders, the
// cursor lens section, and "Reset This Mode".
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null
    // The picture chooser, for tests that answer it themselves.
    readonly property alias imageDialog: imageDialog

    LiquidGlassPanelModel {
        id: glass
        store: root.store
        editingState: root.windowState ? root.windowState.panelEditing : null
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Row {
                width: parent.width
                spacing: 6
                OptionTitle {
                    id: wallpaperTitle
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Wallpaper"
                }
                Text {
                    objectName: "wallpaperFileName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, parent.width - wallpaperTitle.width - 6)
                    text: glass.imageFileName
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    font.family: Appearance.monospaceFamily
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Appearance.captionText
                }
            }
            PanelButton {
                objectName: "uploadWallpaper"
                text: "Upload Wallpaper"
                symbol: "photo"
                implicitHeight: 26
                onActivated: imageDialog.openAndReturn()
            }
            Text {
                objectName: "wallpaperError"
                visible: glass.imageError !== ""
                width: parent.width
                text: glass.imageError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Appearance.captionFont
                color: Appearance.errorText
                Accessible.role: Accessible.AlertMessage
                // Out of the reader's tree while it has nothing to say.
                Accessible.ignored: !visible
                Accessible.name: text
            }
        }

        Column {
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Text {
                text: "Image Sizing"
                font: Appearance.titleFont
                color: Appearance.textSecondary
            }
            Row {
                spacing: 5
                Repeater {
                    model: [
                        { title: "Fill", symbol: "arrow.up.left.and.arrow.down.right", raw: "fill" },
                        { title: "Fit", symbol: "arrow.down.right.and.arrow.up.left", raw: "fit" },
                        { title: "Original", symbol: "photo", raw: "original" }
                    ]
                    // Lines marked unqualified read ids outside this component. Qt 6.4's
                    // lint follows such reads only into components bound to their file,
                    // and binding them crashed Qt 6.4 in the animations of a closed view.
                    delegate: LiquidGlassChip {
                        required property var modelData
                        objectName: "sizing:" + modelData.raw
                        title: modelData.title
                        symbol: modelData.symbol
                        selected: glass.imageSizing === modelData.raw // qmllint disable unqualified
                        onActivated: glass.setImageSizing(modelData.raw) // qmllint disable unqualified
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "uploadHint"
        visible: glass.showsUploadHint
        Layout.fillWidth: true
        implicitHeight: hint.implicitHeight + 16
        radius: 8
        color: Appearance.controlFill
        Row {
            id: hint
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "photo"
                size: 12
                color: Appearance.textMuted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Upload a wallpaper image to start the liquid glass effect."
                font: Appearance.bodyFont
                color: Appearance.pickerLabelText
            }
        }
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "liquidGlass"
        groupCount: 1
    }

    // The cursor lens: its switches, and while it is on its shape and rows.
    Rectangle {
        objectName: "lensSection"
        Layout.fillWidth: true
        implicitHeight: lens.implicitHeight + 24
        radius: 10
        color: Appearance.wellFill

        ColumnLayout {
            id: lens
            anchors.fill: parent
            anchors.margins: 12
            spacing: 14

            ThemePanel {
                Layout.fillWidth: true
                store: root.store
                table: "liquidGlass"
                firstGroup: 1
                groupCount: 1
            }

            Column {
                objectName: "lensShapeBlock"
                visible: glass.lensEnabled
                Layout.fillWidth: true
                spacing: 6
                Text {
                    text: "Lens Shape"
                    font: Appearance.titleFont
                    color: Appearance.textSecondary
                }
                Row {
                    spacing: 6
                    Repeater {
                        model: [
                            { raw: "circle", symbol: "circle.fill", tooltip: "Circle" },
                            { raw: "roundedSquare", symbol: "squareshape.fill", tooltip: "Rounded Square" },
                            { raw: "hexagon", symbol: "hexagon.fill", tooltip: "Hexagon" },
                            { raw: "diamond", symbol: "diamond.fill", tooltip: "Diamond" }
                        ]
                        // Lines marked unqualified read ids outside this component. Qt 6.4's
                        // lint follows such reads only into components bound to their file,
                        // and binding them crashed Qt 6.4 in the animations of a closed view.
                        delegate: LiquidGlassChip {
                            required property var modelData
                            anchors.verticalCenter: parent.verticalCenter
                            objectName: "shape:" + modelData.raw
                            symbol: modelData.symbol
                            tooltip: modelData.tooltip
                            selected: glass.lensShape === modelData.raw // qmllint disable unqualified
                            onActivated: glass.setLensShape(modelData.raw) // qmllint disable unqualified
                        }
                    }
                    SymbolPickerButton {
                        objectName: "lensSymbolPicker"
                        anchors.verticalCenter: parent.verticalCenter
                        height: 32
                        buttonLabel: "Browse Symbol"
                        selection: glass.lensSymbol
                        onPicked: name => glass.pickLensSymbol(name)
                    }
                }
            }

            ThemePanel {
                Layout.fillWidth: true
                store: root.store
                table: "liquidGlass"
                firstGroup: 2
                groupCount: 1
            }
        }
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }

    FileChooserDialog {
        id: imageDialog
        // The panel may be made before it is put in its window: follow it.
        parentWindow: root.Window.window
        title: "Choose a Wallpaper"
        fileMode: FileDialog.OpenFile
        nameFilters: glass.imageNameFilters
        onChosen: glass.chooseWallpaper(chosenFile)
    }
}
