import QtQuick
import Halcyonite.Controls

// A round paging button beside a sideways strip (the scene rows, the plant
// catalogue): its chevron dims and it takes no click, Space or Return while
// the strip cannot page that way. The owner places it and says when it shows.
Pressable {
    id: root

    property string symbol
    property string label
    property bool pressable
    property real symbolSize: 14
    property color fill: Appearance.controlSurface
    property color edge: Appearance.controlStroke
    property color inkEnabled: Appearance.chevronEnabled
    property color inkDisabled: Appearance.disabledGlyph
    signal activated()

    width: 34
    height: width
    // Never disabled, so always in the tab chain: a chevron that pages to
    // the end and so turns off must not drop the focus it holds.
    text: label
    onClicked: if (pressable) activated()

    background: Rectangle {
        radius: width / 2
        color: root.fill
        border.width: 1
        border.color: root.edge
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: root.symbol
        size: root.symbolSize
        color: root.pressable ? root.inkEnabled : root.inkDisabled
    }
}
