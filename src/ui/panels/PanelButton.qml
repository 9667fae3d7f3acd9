import QtQuick
import Halcyonite.Controls

// A small plain button of a panel: a symbol and a label on a rounded pill
// ("Add Band", "Add DNA", "Delete Selected DNA", ...). A click, Space or
// Return sends `activated`; a disabled button is dimmed and takes none.
Pressable {
    id: root

    property string symbol
    property string accessibleName: text
    property string accessibleDescription
    property color ink: Appearance.controlGlyph
    property color fill: Appearance.controlSurface
    property color edge: Appearance.separator
    // A button wider than its label keeps the label at its leading edge.
    property bool leading: false
    property real symbolSize: 11
    horizontalPadding: 10
    signal activated()

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: 30
    spacing: 6
    opacity: enabled ? 1 : 0.55
    Accessible.name: accessibleName
    description: accessibleDescription
    onClicked: activated()

    background: Rectangle {
        radius: 8
        color: root.fill
        border.width: 1
        border.color: root.edge
    }

    Row {
        id: label
        x: root.leading ? 12 : (root.width - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.spacing
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol !== ""
            name: root.symbol
            size: root.symbolSize
            color: root.ink
        }
        Text {
            Accessible.ignored: true
            text: root.text
            font: Appearance.captionStrongFont
            color: root.ink
        }
    }
}
