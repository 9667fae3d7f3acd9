import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// Shows the pause shortcut in a wide button; a click records the next key
// combination (see KeyboardShortcutRecorderModel). Hiding the view stops
// recording.
//
//     KeyboardShortcutRecorder { store: settings; statusMessage: settings.pauseHotkeyStatusMessage
//                                onBeginRecording: settings.pauseHotkeyStatusMessage = "" }
ColumnLayout {
    id: root

    property alias store: recorder.store
    property string statusMessage
    readonly property alias model: recorder
    // The shortcut field's own height (the message below it not counted),
    // for buttons that stand beside it.
    readonly property real fieldHeight: button.height
    signal beginRecording()

    spacing: 4

    KeyboardShortcutRecorderModel {
        id: recorder
        onBeginRecording: root.beginRecording()
        // The button keeps the keyboard while its name changes, which Qt
        // 6.4 cannot tell a reader: a notice says it.
        // Qt.callLater is a method; Qt 6.4 describes it as a property.
        onIsRecordingChanged: Qt.callLater(root.sayRecording) // qmllint disable type
    }

    // Once the button shows what recording changed: the keys recorded, or
    // the shortcut kept.
    function sayRecording() {
        notice.say(recorder.isRecording ? "Recording. Press a key combo (Esc to cancel)" : button.text)
    }
    onVisibleChanged: if (!visible) recorder.stopRecording()
    Component.onDestruction: recorder.stopRecording()

    Pressable {
        id: button
        objectName: "recordButton"
        Layout.fillWidth: true
        implicitWidth: 260
        implicitHeight: label.implicitHeight + 24
        text: "Pause shortcut: " + recorder.titleText
        // The line the button shows under the keys while it records: the
        // button keeps the keyboard, and a reader hears its name and this
        // change as they happen.
        description: recorder.isRecording ? "Press a key combo (Esc to cancel)" : ""
        onClicked: recorder.startRecording()
        // Held by the button, out of the column's layout.
        ReaderNotice {
            id: notice
            objectName: "recorderNotice"
        }
        background: Rectangle {
            radius: 10
            color: Appearance.controlSurface
            border.width: 1
            border.color: Appearance.highlightFill
        }

        RowLayout {
            id: label
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "shortcutTitle"
                    text: recorder.titleText
                    font.family: Appearance.monospaceFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Appearance.textFull
                }
                Text {
                    visible: recorder.isRecording
                    text: "Press a key combo (Esc to cancel)"
                    font: Appearance.footnoteFont
                    color: Appearance.shortcutHintText
                }
            }
            Item { Layout.fillWidth: true }
            SymbolIcon {
                name: recorder.isRecording ? "record.circle" : "keyboard"
                size: 14
                color: Appearance.shortcutHintText
            }
        }
    }
    Text {
        objectName: "recorderMessage"
        visible: recorder.validationMessage !== ""
        text: recorder.validationMessage
        font: Appearance.captionFont
        color: Appearance.errorText
    }
    Text {
        visible: root.statusMessage !== ""
        text: root.statusMessage
        font: Appearance.captionFont
        color: Appearance.shortcutPromptText
    }
}
