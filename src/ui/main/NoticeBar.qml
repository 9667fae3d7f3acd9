import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// A plain sentence under the top bar with a warning sign, and an OK that
// puts it away where the notice can be dismissed. Takes no room while there
// is nothing to say. A screen reader meets it as an alert whose name is the
// sentence.
Rectangle {
    id: root
    property string text: ""
    readonly property bool shown: text !== ""
    // The OK's accessible name; none: there is no OK.
    property string dismissName: ""
    property string textObjectName: ""
    property string dismissObjectName: ""
    signal dismissed()

    visible: shown
    implicitHeight: shown ? row.implicitHeight + 20 : 0
    radius: 10
    color: Appearance.noticeFill
    border.width: 1
    border.color: Appearance.noticeEdge
    Accessible.role: Accessible.AlertMessage
    // Out of the reader's tree while it has nothing to say.
    Accessible.ignored: !visible
    Accessible.name: root.text

    RowLayout {
        id: row
        x: 14; y: 10
        width: root.width - 28
        spacing: 12
        SymbolIcon {
            name: "exclamationmark.triangle"
            size: 16
            color: Appearance.noticeGlyph
        }
        Text {
            objectName: root.textObjectName
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Appearance.bodyFont
            color: Appearance.noticeText
        }
        Pressable {
            id: okButton
            objectName: root.dismissObjectName
            visible: root.dismissName !== ""
            implicitWidth: okLabel.implicitWidth + 24
            implicitHeight: 26
            text: "OK"
            Accessible.name: root.dismissName
            onClicked: root.dismissed()
            background: Rectangle {
                radius: 13
                color: okButton.pressed ? Appearance.pressedFill : Appearance.hoverFill
            }
            Text {
                id: okLabel
                anchors.centerIn: parent
                text: "OK"
                font: Appearance.bodyStrongFont
                color: Appearance.noticeText
                Accessible.ignored: true
            }
        }
    }
}
