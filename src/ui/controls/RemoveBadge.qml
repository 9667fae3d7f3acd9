import QtQuick
import Halcyonite.Controls

// The small round "minus" badge over a selected chip's corner (ticker
// bands, helices, plants). A button: a click, Space or Return sends
// `activated`; what is removed is the caller's. Its hit area reaches a
// little past the badge, which is small for a pointer.
Pressable {
    id: root

    property string accessibleName: "Remove"
    property string accessibleDescription
    signal activated()

    // The badge is 16 across; the pointer may land up to 4 past its edge.
    width: 24
    height: 24
    topInset: 4; bottomInset: 4; leftInset: 4; rightInset: 4
    Accessible.name: accessibleName
    description: accessibleDescription
    onClicked: activated()

    background: Rectangle {
        radius: 8
        color: Appearance.removeBadgeFill
        border.width: 1
        border.color: Appearance.scaleTick
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: "minus"
        size: 8
        color: Appearance.controlGlyph
    }
}
