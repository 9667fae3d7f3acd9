import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Panels

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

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
        slots: ({ glyphEmoji: emojiRow, "glyphSFSymbol": symbolRow, glyphLetter: letterRow })
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }

    // Each card gets its table row (`row`): the field's value, and
    // `panelModel.setValue` to write it.
    Component {
        id: emojiRow
        LabelledPickerRow {
            id: emojiEntry
            property var row
            label: "Emoji"
            EmojiPickerButton {
                objectName: "glyphEmojiPicker"
                selection: emojiEntry.row ? emojiEntry.row.model.value : ""
                onPicked: emoji => emojiEntry.row.panelModel.setValue(emojiEntry.row.index, emoji)
            }
        }
    }
    Component {
        id: symbolRow
        LabelledPickerRow {
            id: symbolEntry
            property var row
            label: "Symbol"
            SymbolPickerButton {
                objectName: "glyphSymbolPicker"
                selection: symbolEntry.row ? symbolEntry.row.model.value : ""
                buttonLabel: "Browse"
                onPicked: name => symbolEntry.row.panelModel.setValue(symbolEntry.row.index, name)
            }
        }
    }
    Component {
        id: letterRow
        LabelledPickerRow {
            id: letterEntry
            property var row
            label: "Letter"
            LetterPickerButton {
                objectName: "glyphLetterPicker"
                letter: letterEntry.row ? letterEntry.row.model.value : ""
                uppercase: root.store ? root.store.glyphLetterUppercase : true
                onPicked: letter => letterEntry.row.panelModel.setValue(letterEntry.row.index, letter)
                // The case and the letter in it, as two edits: the case first.
                onCaseSwitched: (upper, letter) => {
                    root.store.glyphLetterUppercase = upper
                    letterEntry.row.panelModel.setValue(letterEntry.row.index, letter)
                }
            }
        }
    }
}
