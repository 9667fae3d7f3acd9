import QtQuick
import Halcyonite.Main

// The settings file's notice (SettingsFileNotice) under the top bar: one
// plain sentence and an OK that puts it away.
NoticeBar {
    id: root
    property SettingsFileNotice notice: null

    objectName: "settingsNotice"
    text: notice !== null && notice.shown ? notice.text : ""
    textObjectName: "settingsNoticeText"
    dismissName: "Dismiss settings notice"
    dismissObjectName: "settingsNoticeDismiss"
    onDismissed: root.notice.dismiss()
}
