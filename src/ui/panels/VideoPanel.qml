import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Panels

// The video background: the video file (its name, Upload / Replace and
// Clear), speed, volume and dimming, the switches and sizing, the quality,
// and "Reset This Mode".
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null
    // The video chooser, for tests that answer it themselves.
    readonly property alias videoDialog: videoDialog

    VideoPanelModel {
        id: video
        store: root.store
    }

    CompactControlGrid {
        Layout.fillWidth: true
        columns: 2
        spacing: 12

        Column {
            spacing: 8
            OptionTitle { title: "Source" }
            Text {
                objectName: "videoFileName"
                width: parent.width
                text: video.fileNameText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Appearance.bodyFont
                color: Appearance.textSecondary
            }
            Text {
                // Why a chosen or wanted video does not play.
                objectName: "videoMessage"
                width: parent.width
                visible: text !== ""
                text: video.checking ? "Checking the video\u2026" : video.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Appearance.captionFont
                color: video.checking ? Appearance.captionText : Appearance.failureText
                Accessible.role: Accessible.AlertMessage
                // Out of the reader's tree while it has nothing to say.
                Accessible.ignored: !visible
                Accessible.name: text
            }
            Row {
                spacing: 8
                PanelButton {
                    objectName: "uploadVideo"
                    text: video.uploadLabel
                    implicitHeight: 28
                    fill: Appearance.accentButtonFill
                    edge: "transparent"
                    onActivated: videoDialog.openAndReturn()
                }
                PanelButton {
                    objectName: "clearVideo"
                    visible: video.showsClear
                    text: "Clear"
                    accessibleName: "Clear Video"
                    implicitHeight: 28
                    fill: Appearance.hoverFill
                    edge: "transparent"
                    onActivated: video.clearVideo()
                }
            }
        }
        Column {
            spacing: 8
            OptionTitle { title: "Video File" }
            Text {
                width: parent.width
                text: "Upload your own local video to use as the background."
                wrapMode: Text.Wrap
                font: Appearance.bodyPlainFont
                color: Appearance.captionText
            }
        }
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "video"
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }

    FileChooserDialog {
        id: videoDialog
        // The panel may be made before it is put in its window: follow it.
        parentWindow: root.Window.window
        title: "Choose a Video"
        fileMode: FileDialog.OpenFile
        nameFilters: video.videoNameFilters
        onChosen: video.chooseVideo(chosenFile)
    }
}
