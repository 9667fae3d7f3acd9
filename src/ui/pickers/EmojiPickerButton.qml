import QtQuick
import Halcyonite.Controls
import Halcyonite.Pickers

// The glyph theme's emoji chooser: a chip with the chosen emoji ("✨" when
// none) and "Emoji Picker"; it opens the in-app palette, which stays open
// until closed, every pick asking to replace the selection (`picked`).
Pressable {
    id: root

    property string selection
    readonly property alias palette: palette
    signal picked(string emoji)

    implicitWidth: chip.implicitWidth + 20
    implicitHeight: chip.implicitHeight + 10
    text: "Emoji Picker" + (selection !== "" ? ": " + selection : "")
    onClicked: palette.open()

    // Its own focus look (the accent edge), in place of the ring.
    showsFocusRing: false
    background: Rectangle {
        radius: 8
        color: Appearance.controlSurface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Appearance.focusMark : Appearance.separator
    }

    Row {
        id: chip
        anchors.centerIn: parent
        spacing: 7
        Text {
            objectName: "chipEmoji"
            anchors.verticalCenter: parent.verticalCenter
            text: root.selection !== "" ? root.selection : "✨"
            font.family: "Noto Color Emoji"
            font.pixelSize: 14
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Emoji Picker"
            color: Appearance.textSecondary
            font: Appearance.captionStrongFont
        }
    }

    EmojiPalette {
        id: palette
        onPicked: emoji => root.picked(emoji)
    }
}
