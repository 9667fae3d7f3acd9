import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// The "Reset This Mode" button every theme panel ends with: a plain button
// at the trailing edge of its line. `flush` drops the 2 points above it.
// It only asks (`activated`); the window decides whether a card confirms.
Item {
    id: root

    property bool flush: false
    signal activated()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight + (flush ? 0 : 2)
    Layout.fillWidth: true

    Pressable {
        id: button
        objectName: "resetThisMode"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        implicitWidth: label.implicitWidth + 24
        implicitHeight: label.implicitHeight + 14
        width: implicitWidth
        height: implicitHeight
        text: "Reset This Mode"
        onClicked: root.activated()

        readonly property color ink: Appearance.buttonInk

        background: Rectangle {
            radius: 8
            color: Appearance.controlSurface
            border.width: 1
            border.color: Appearance.separator
        }

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.counterclockwise"
                color: button.ink
                size: 11
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Reset This Mode"
                font: Appearance.captionStrongFont
                color: button.ink
            }
        }
    }
}
