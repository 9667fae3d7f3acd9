import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Panels

// The glyph swarm: the shared colour row, the item source with its picker
// (emoji, symbol, letter) or shape, then sizes, switches and the rows they
// bring, and "Reset This Mode".
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "colours"
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "glyphs"
        slots: ({ glyphEmoji: emojiRow, glyphSFSymbol: symbolRow, glyphLetter: letterRow })
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }

    // Each card gets its table row (`row`): the field's value, and
    // `panelModel.setValue` to write it.
    Component {
        id: emojiRow
        LabelledPickerRow {
            property var row
            label: "Emoji"
            EmojiPickerButton {
                objectName: "glyphEmojiPicker"
                selection: row ? row.model.value : ""
                onPicked: emoji => row.panelModel.setValue(row.index, emoji)
            }
        }
    }
    Component {
        id: symbolRow
        LabelledPickerRow {
            property var row
            label: "Symbol"
            SymbolPickerButton {
                objectName: "glyphSymbolPicker"
                selection: row ? row.model.value : ""
                buttonLabel: "Browse"
                onPicked: name => row.panelModel.setValue(row.index, name)
            }
        }
    }
    Component {
        id: letterRow
        LabelledPickerRow {
            property var row
            label: "Letter"
            LetterPickerButton {
                objectName: "glyphLetterPicker"
                letter: row ? row.model.value : ""
                uppercase: root.store ? root.store.glyphLetterUppercase : true
                onPicked: letter => row.panelModel.setValue(row.index, letter)
                // The case and the letter in it, as two edits: the case first.
                onCaseSwitched: (upper, letter) => {
                    root.store.glyphLetterUppercase = upper
                    row.panelModel.setValue(row.index, letter)
                }
            }
        }
    }
}
