import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Main

// The settings file's notice (SettingsFileNotice) under the top bar: one
// plain sentence and an OK that puts it away. Takes no room while there is
// nothing to say.
Rectangle {
    id: root
    property SettingsFileNotice notice: null
    readonly property bool shown: notice !== null && notice.shown

    objectName: "settingsNotice"
    visible: shown
    implicitHeight: shown ? row.implicitHeight + 20 : 0
    radius: 10
    color: Appearance.noticeFill
    border.width: 1
    border.color: Appearance.noticeEdge
    Accessible.role: Accessible.AlertMessage
    // Out of the reader's tree while it has nothing to say.
    Accessible.ignored: !visible
    Accessible.name: shown ? notice.text : ""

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
            objectName: "settingsNoticeText"
            Layout.fillWidth: true
            text: root.shown ? root.notice.text : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Appearance.bodyFont
            color: Appearance.noticeText
        }
        Pressable {
            id: okButton
            objectName: "settingsNoticeDismiss"
            implicitWidth: okLabel.implicitWidth + 24
            implicitHeight: 26
            text: "OK"
            Accessible.name: "Dismiss settings notice"
            onClicked: root.notice.dismiss()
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
