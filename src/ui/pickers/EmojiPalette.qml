import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls
import Halcyonite.Pickers

// The in-app emoji palette (Linux desktops offer no character palette an
// application can open): a search over the names of Unicode's emoji list,
// a grid by group in the colour emoji face, and a field an input method can
// type into, which keeps only the last emoji typed. Like a system palette
// it stays open until closed (its button or Escape); each pick asks to
// replace the selection (`picked`).
PickerPopover {
    id: root

    readonly property EmojiPaletteModel model: emojis
    signal picked(string emoji)

    width: 360
    height: 414
    closePolicy: Popup.CloseOnEscape
    onOpened: { search.forceActiveFocus(); grid.currentIndex = -1 }

    EmojiPaletteModel { id: emojis }

    function pick(row) {
        const emoji = emojis.emojiAt(row)
        if (emoji !== "")
            root.picked(emoji)
    }

    // Made with the popup, not when first shown: its parts are reached by id.
    contentItem: Column { // qmllint disable deferred-property-id
        padding: 10
        spacing: 8
        Row {
            spacing: 8
            PickerSearchField {
                id: search
                objectName: "search"
                width: 340 - close.width - 8
                placeholderText: "Search emoji"
                text: emojis.query
                onTextEdited: emojis.query = text
                list: grid
                onPicked: index => root.pick(index)
            }
            PickerTriggerLabel {
                id: close
                objectName: "closeButton"
                visible: true
                opensMenu: false
                accessibleName: "Close"
                onActivated: root.close()
                Text { text: "Close"; color: close.foreground; font.pixelSize: 11 }
            }
        }
        GridView {
            id: grid
            objectName: "grid"
            width: 8 * cellWidth
            height: root.height - 20 - 16 - search.height - typeRow.height
            anchors.horizontalCenter: parent.horizontalCenter
            cellWidth: emojis.cellSize + 4
            cellHeight: emojis.cellSize + 4
            clip: true
            currentIndex: -1
            model: emojis
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            // A cell is a button the grid's keyboard leaves alone: the
            // search field moves the grid's current cell and picks it.
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            delegate: Pressable {
                id: cell
                required property int index
                required property string emoji
                required property string name
                width: emojis.cellSize // qmllint disable unqualified
                height: emojis.cellSize // qmllint disable unqualified
                focusPolicy: Qt.NoFocus
                // The grid's current cell has its own outline.
                showsFocusRing: false
                text: name
                onClicked: root.pick(index) // qmllint disable unqualified
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.width: cell.GridView.isCurrentItem ? 2 : 0
                    border.color: Appearance.focusMark
                }
                Text {
                    anchors.centerIn: parent
                    text: cell.emoji
                    font.family: emojis.fontFamily // qmllint disable unqualified
                    font.pixelSize: emojis.pixelSize // qmllint disable unqualified
                }
            }
        }
        // Where an input method (an emoji chooser of the desktop) types:
        // said in words beside the field, which alone is an empty box.
        Row {
            id: typeRow
            spacing: 8
            Text {
                id: typeLabel
                objectName: "insertLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: "Or type an emoji:"
                color: Appearance.textSecondary
                font.pixelSize: 11
                // The field reads by the same words.
                Accessible.ignored: true
            }
            TextField {
                id: insert
                objectName: "insertField"
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                implicitHeight: 28
                horizontalAlignment: TextInput.AlignHCenter
                font.family: "Noto Color Emoji"
                font.pixelSize: 14
                color: Appearance.textPrimary
                Accessible.name: "Type an emoji"
                background: Rectangle {
                    radius: 6
                    color: Appearance.searchFieldFill
                    border.width: insert.activeFocus ? 2 : 1
                    border.color: insert.activeFocus ? Appearance.focusMark : Appearance.fieldOutline
                }
                onTextEdited: {
                    const kept = emojis.lastGraphemeCluster(text)
                    text = kept
                    if (kept !== "")
                        root.picked(kept)
                }
            }
        }
    }
}
