import QtQuick
import Halcyonite.Controls

// A category of the filter row: its symbol and title, and an eye that is
// crossed out, in red, while the category is hidden. A click, Space or
// Return toggles it.
Rectangle {
    id: root
    property string title
    property string symbol
    property bool hidden
    signal toggled()

    readonly property bool hovered: mouse.containsMouse

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 16
    radius: 10
    color: hidden ? Appearance.hiddenChipFill
                  : (hovered ? Appearance.controlFill : Appearance.wellFill)
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Appearance.effectAccent
                : hidden ? Appearance.hiddenChipEdge : Appearance.controlEdge
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checked: !hidden
    Accessible.description: hidden ? "Hidden. Shows this category." : "Shown. Hides this category."
    Accessible.onPressAction: toggled()
    Accessible.onToggleAction: toggled()
    Keys.onSpacePressed: toggled()
    Keys.onReturnPressed: toggled()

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
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled()
    }
}
