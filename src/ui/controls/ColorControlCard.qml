import QtQuick
import Halcyonite.Controls

// A titled tile whose colour well fills the rest of it; it edits one colour
// of a theme. The colour comes in as `color`; each change the user makes is
// sent with `picked` for the caller to store.
//
//     ColorControlCard { title: "Tint"; minHeight: 132; color: store.tint; onPicked: c => store.tint = c }
Item {
    id: root

    property string title
    property string infoText
    property color color: "white"
    property real minHeight: 132
    readonly property alias swatch: swatch
    signal picked(color color)

    implicitWidth: 200
    implicitHeight: Math.max(minHeight, titleRow.implicitHeight + 8 + 30 + 20)

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    // The card's chrome.
    Rectangle {
        id: chrome
        anchors.fill: parent
        radius: Appearance.rowRadius
        color: Appearance.cardFill
        border.width: 1
        border.color: Appearance.separator
    }

    OptionTitle {
        id: titleRow
        x: 10
        y: 10
        title: root.title
        infoText: root.infoText
    }
    // The well's plate, filling the free height.
    Rectangle {
        id: plate
        x: 10
        y: titleRow.y + titleRow.height + 8
        width: root.width - 20
        height: root.height - y - 10
        radius: 10
        color: Appearance.cardFill
        border.width: 1
        border.color: Appearance.separator
        clip: true
        CompactColorSwatch {
            id: swatch
            objectName: "swatch"
            anchors.fill: parent
            anchors.margins: 2
            color: root.color
            // The plate as seen: over the card over the window.
            backdrop: Qt.tint(Qt.tint(Appearance.windowBackground, chrome.color), plate.color)
            accessibleName: root.title
            onPicked: c => root.picked(c)
        }
    }
}
