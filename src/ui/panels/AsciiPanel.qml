import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Panels

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// ASCII art: the shared colour row, then the content mode; while it draws a
// picture, the picture's source, sizing and levels; the charset, the font,
// sizes, hover and motion; and "Reset This Mode".
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null
    // The picture chooser, for tests that answer it themselves.
    readonly property alias imageDialog: imageDialog

    AsciiPanelModel {
        id: ascii
        store: root.store
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "colours"
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "ascii"
        slots: ({ asciiImageSource: imageSource, asciiOriginalNote: originalNote,
                  asciiCharset: customCharset, asciiFontName: fontRow })
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }

    FileChooserDialog {
        id: imageDialog
        // The panel may be made before it is put in its window: follow it.
        parentWindow: root.Window.window
        title: "Choose an Image"
        fileMode: FileDialog.OpenFile
        nameFilters: ascii.imageNameFilters
        onChosen: ascii.chooseImage(chosenFile)
    }

    readonly property color titleInk: Appearance.textSecondary

    // "Image Source" with its upload button, the chosen file's name, and
    // why a chosen file was refused.
    Component {
        id: imageSource
        Column {
            property var row
            spacing: 8
            RowLayout {
                width: parent.width
                spacing: 10
                Row {
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "photo"
                        size: 12
                        color: root.titleInk
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Image Source"
                        font: Appearance.titleFont
                        color: root.titleInk
                    }
                }
                Item { Layout.fillWidth: true }
                PanelButton {
                    objectName: "uploadImage"
                    text: "Upload Image"
                    symbol: "arrow.up.doc"
                    fill: Appearance.controlSurface
                    edge: Appearance.separator
                    onActivated: imageDialog.openAndReturn()
                }
            }
            Text {
                objectName: "imageFileName"
                visible: ascii.imageFileName !== ""
                width: parent.width
                text: ascii.imageFileName
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: Appearance.captionPlainFont
                color: Appearance.footnoteText
            }
            Text {
                objectName: "imageError"
                visible: ascii.imageError !== ""
                width: parent.width
                text: ascii.imageError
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
    }

    Component {
        id: originalNote
        Text {
            property var row
            objectName: "originalNote"
            text: "Original keeps source pixel size and can be clipped on smaller displays."
            wrapMode: Text.Wrap
            font: Appearance.captionFont
            color: Appearance.warningText
        }
    }

    // Typed characters are stored as they are, spaces and repeats included.
    Component {
        id: customCharset
        LabelledPickerRow {
            id: charsetEntry
            property var row
            label: "Custom Charset"
            CompactTextInput {
                objectName: "customCharset"
                width: 170
                placeholder: " .:-=+*#%@"
                accessibleName: "Custom Charset"
                text: charsetEntry.row ? charsetEntry.row.model.value : ""
                onEdited: typed => charsetEntry.row.panelModel.setValue(charsetEntry.row.index, typed)
            }
        }
    }

    Component {
        id: fontRow
        LabelledPickerRow {
            id: fontEntry
            property var row
            label: "Font"
            AsciiFontPicker {
                objectName: "asciiFontPicker"
                selection: fontEntry.row ? fontEntry.row.model.value : ""
                fonts: ascii.fonts
                onPicked: family => fontEntry.row.panelModel.setValue(fontEntry.row.index, family)
            }
        }
    }
}
