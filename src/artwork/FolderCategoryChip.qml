import QtQuick
import Halcyonite.Controls

// A category of the filter row: its symbol and title, and an eye that is
// crossed out, in red, while the category is hidden. A click, Space, Return
// or Enter, or a screen reader's press or toggle toggles it; a reader hears
// a check box, checked while the category is shown.
PressableCheck {
    id: root
    property string title
    property string symbol
    property bool hidden
    signal toggled()

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 16
    text: title
    description: hidden ? "Hidden. Shows this category." : "Shown. Hides this category."
    // The page keeps which categories are hidden: the chip shows it and asks
    // for the flip.
    checked: !hidden
    nextCheckState: () => checkState
    onClicked: toggled()
    // The plate's own edge is the keyboard's mark.
    showsFocusRing: false
    background: Rectangle {
        radius: 10
        color: root.hidden ? Appearance.hiddenChipFill
                           : (root.hovered ? Appearance.controlFill : Appearance.wellFill)
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Appearance.effectAccent
                    : root.hidden ? Appearance.hiddenChipEdge : Appearance.controlEdge
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        readonly property color ink: root.hidden ? Appearance.disabledText : Appearance.captionText
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: 11
            color: row.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: Appearance.bodyStrongFont
            color: row.ink
        }
        SymbolIcon {
            objectName: "stateSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: root.hidden ? "eye.slash" : "eye"
            size: 10
            color: root.hidden ? Appearance.hiddenChipGlyph
                               : Appearance.disabledGlyph
        }
    }
}
