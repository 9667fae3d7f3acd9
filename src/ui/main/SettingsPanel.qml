import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Main

// The settings page: the "Settings" card (frame rate, taskbar icon, the
// five switches, the restore row, the image caches, the pause shortcut, the
// guide and feedback), the "Displays" card and the version line. The rules
// and texts are SettingsPanelModel's; switches and selectors bind the
// settings store and the window's stored flags.
ColumnLayout {
    id: root
    property MainWindowState windowState
    readonly property SettingsPanelModel model: windowState ? WindowModels.settingsPanel(windowState) : null
    readonly property SettingsStore settings: windowState ? windowState.settings : null
    readonly property color warningFill: Appearance.cautionFill
    readonly property color warningBorder: Appearance.cautionEdge
    readonly property color warningIcon: Appearance.cautionGlyph
    readonly property color warningText: Appearance.cautionText

    objectName: "settingsPanel"
    spacing: 16

    SectionCard {
        Layout.fillWidth: true
        title: "Settings"
        icon: "gearshape.fill"
        contentSpacing: 18

        // Frame rate.
        Column {
            width: parent.width
            spacing: 8
            RowLayout {
                width: parent.width
                SettingLabel { text: "Frames Per Second (FPS) Limit" }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "frameRateValue"
                    text: root.model ? root.model.frameRateValueText : ""
                    font: Appearance.monospaceFont
                    color: Appearance.footnoteText
                }
            }
            SegmentedOptionControl {
                objectName: "frameRateControl"
                groupName: "Frames Per Second (FPS) Limit"
                width: parent.width
                member: "FrameRateSegmentedControl"
                target: root.settings
                targetProperty: "frameRateLimit"
            }
            Text {
                objectName: "frameRateDescription"
                width: parent.width
                visible: text !== ""
                text: root.model ? root.model.frameRateDescription : ""
                wrapMode: Text.Wrap
                font: Appearance.captionPlainFont
                color: [Appearance.footnoteText, Appearance.pickerSubtitleText, Appearance.footnoteText,
                        Appearance.footnoteText][root.model ? root.model.frameRateIndex : 1]
            }
            Rectangle {
                objectName: "unlimitedWarning"
                visible: root.model !== null && root.model.showsUnlimitedWarning
                width: parent.width
                height: warningRow.implicitHeight + 12
                radius: 8
                color: root.warningFill
                border.width: 1
                border.color: root.warningBorder
                RowLayout {
                    id: warningRow
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 6
                    SymbolIcon { name: "exclamationmark.triangle.fill"; size: 11; color: root.warningIcon }
                    Text {
                        Layout.fillWidth: true
                        text: "Highest energy draw. Use only when you need maximum smoothness."
                        wrapMode: Text.Wrap
                        font: Appearance.captionStrongFont
                        color: root.warningText
                    }
                    Pressable {
                        objectName: "dismissUnlimitedWarning"
                        width: 17; height: 17
                        text: "Dismiss warning"
                        onClicked: root.model.dismissUnlimitedWarning()
                        background: Rectangle { radius: 8.5; color: Appearance.highlightFill }
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "xmark"; size: 9
                            color: Appearance.cautionDetailText
                        }
                    }
                }
            }
        }

        // Taskbar icon style.
        Column {
            width: parent.width
            spacing: 8
            SettingLabel { text: "Taskbar Icon" }
            SegmentedOptionControl {
                objectName: "taskbarIconControl"
                groupName: "Taskbar Icon"
                width: parent.width
                member: "TaskbarIconSegmentedControl"
                target: root.settings
                targetProperty: "taskbarIconStyle"
            }
        }

        CompactControlGrid {
            width: parent.width
            columns: 3
            spacing: 12
            SettingSwitch {
                title: "Delete Confirmation"; subtitle: "Ask before deleting scenes from library."; icon: "trash"
                isOn: root.windowState ? root.windowState.scenes.sceneDeleteConfirmationEnabled : false
                onToggled: on => root.windowState.scenes.sceneDeleteConfirmationEnabled = on
            }
            SettingSwitch {
                title: "Reset Confirmation"; subtitle: "Ask before resetting mode values."; icon: "arrow.counterclockwise"
                isOn: root.windowState ? root.windowState.page.modeResetConfirmationEnabled : false
                onToggled: on => root.windowState.page.modeResetConfirmationEnabled = on
            }
            SettingSwitch {
                title: "Launch At Login"; subtitle: "Start Halcyonite when you log in."; icon: "power"
                // The settings store reaches this file untyped for now.
                isOn: root.settings ? root.settings.launchAtLogin : false // qmllint disable type
                onToggled: on => root.settings.launchAtLogin = on
            }
            SettingSwitch {
                objectName: "showTaskbarButtonSwitch"
                title: "Show Taskbar Button"; subtitle: "Show Halcyonite in the taskbar."; icon: "dock.rectangle"
                // The settings store reaches this file untyped for now.
                isOn: root.settings ? root.settings.showTaskbarButton : false // qmllint disable type
                onToggled: on => root.settings.showTaskbarButton = on
            }
            SettingSwitch {
                objectName: "showTrayIconSwitch"
                title: "Show Tray Icon"; subtitle: "Show Halcyonite in the system tray."; icon: "menubar.rectangle"
                // The settings store reaches this file untyped for now.
                isOn: root.settings ? root.settings.showTrayIcon : false // qmllint disable type
                onToggled: on => root.settings.showTrayIcon = on
            }
        }

        RowLayout {
            width: parent.width
            spacing: 10
            RestoreButton {
                objectName: "restorePopular"
                badge: "Popular"
                onActivated: root.model.restorePopularBadges()
            }
            RestoreButton {
                objectName: "restoreNew"
                badge: "New"
                onActivated: root.model.restoreNewBadges()
            }
            RestoreButton {
                objectName: "restoreWarnings"
                badge: "Warning"
                onActivated: root.model.restoreWarnings()
            }
        }

        PlainButton {
            id: clearCache
            objectName: "clearImageCache"
            width: parent.width
            readonly property string clearState: root.model ? root.model.cacheClearState : "idle"
            enabled: clearState === "idle"
            title: root.model ? root.model.cacheClearTitle : ""
            symbol: clearState === "cleared" ? "checkmark.circle.fill" : clearState === "failed" ? "exclamationmark.triangle.fill" : "trash"
            foreground: clearState === "cleared" ? Appearance.doneGlyph : clearState === "failed" ? root.warningIcon
                                               : Appearance.descriptionText
            fill: clearState === "cleared" ? Appearance.doneFill : Appearance.controlFill
            toolTip: "Removes all cached wallpaper covers and folder icon images. They will be re-downloaded on next use."
            onActivated: root.model.clearImageCache()
        }

        Column {
            width: parent.width
            spacing: 6
            SettingLabel { text: "Pause/Resume Shortcut" }
            RowLayout {
                width: parent.width
                spacing: 10
                // The recorder takes the row's width, so the buttons end at
                // the card's edge like every row above.
                KeyboardShortcutRecorder {
                    id: shortcutRecorder
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    store: root.settings
                    // The settings store reaches this file untyped for now.
                    statusMessage: root.settings ? root.settings.pauseHotkeyStatusMessage : "" // qmllint disable type
                    onBeginRecording: root.model.beginShortcutRecording()
                }
                PlainButton {
                    objectName: "rewatchTutorial"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredHeight: shortcutRecorder.fieldHeight
                    title: "Rewatch Tutorial"
                    symbol: "play.rectangle"
                    foreground: Appearance.controlGlyph
                    fill: Appearance.controlFill
                    stroke: Appearance.separator
                    onActivated: root.model.rewatchTutorial()
                }
                PlainButton {
                    objectName: "sendFeedback"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredHeight: shortcutRecorder.fieldHeight
                    title: "Send Feedback"
                    symbol: "bubble.left.fill"
                    iconColor: Appearance.accent
                    foreground: Appearance.controlGlyph
                    fill: Appearance.accentCardFill
                    stroke: Appearance.accentCardEdge
                    onActivated: root.model.openFeedbackSheet()
                }
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Global shortcut works while Halcyonite runs, and the menu command follows the same combo."
                font: Appearance.captionFont
                color: Appearance.footnoteText
            }
        }
    }

    SectionCard {
        Layout.fillWidth: true
        title: "Displays"
        icon: "display.2"
        contentSpacing: 12

        Text {
            objectName: "noDisplays"
            visible: root.model !== null && root.model.displays.count === 0
            text: "No displays detected"
            font: Appearance.bodyPlainFont
            color: Appearance.noteText
        }
        Repeater {
            model: root.model ? root.model.displays : null
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            delegate: RowLayout {
                id: displayRow
                required property int index
                required property string title
                required property bool displayEnabled
                objectName: "display:" + title
                width: parent ? parent.width : 0
                SettingLabel { text: displayRow.title }
                Item { Layout.fillWidth: true }
                PillToggle {
                    objectName: "displayToggle"
                    isOn: displayRow.displayEnabled
                    accent: Appearance.scaleAccent
                    // A property named onIcon reads to Qt 6.4's lint as a signal handler.
                    onIcon: "display" // qmllint disable unqualified
                    offIcon: "display.slash"
                    showsSymbols: true
                    accessibleName: displayRow.title
                    onToggled: on => root.model.displays.setEnabled(displayRow.index, on)
                }
            }
        }
    }

    Text {
        objectName: "versionText"
        Layout.leftMargin: 2
        text: root.model ? root.model.versionText : ""
        font: Appearance.captionPlainFont
        color: Appearance.versionText
    }

    component SettingLabel: Text {
        font: Appearance.titleFont
        color: Appearance.textSecondary
    }

    component SettingSwitch: ToggleControlCard {
        accent: Appearance.effectAccent
        toggleShowsSymbols: false
    }

    // A label on a rounded plate; the whole plate takes the click.
    component PlainButton: Pressable {
        id: button
        property string title
        property string symbol
        property color foreground: Appearance.descriptionText
        property color iconColor: foreground
        property color fill: Appearance.controlFill
        property color stroke: "transparent"
        property string toolTip
        signal activated()
        implicitWidth: row.implicitWidth + 24
        implicitHeight: 34
        text: title
        description: toolTip
        onClicked: activated()
        background: Rectangle {
            radius: 8
            color: button.fill
            border.width: 1
            border.color: button.stroke
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: button.symbol; size: 11; color: button.iconColor }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.title
                font: Appearance.bodyStrongFont
                color: button.foreground
            }
        }
        ToolTip.visible: toolTip !== "" && hovered
        ToolTip.delay: 600
        ToolTip.text: toolTip
    }

    // "Restore" with the badge or chip it brings back; the three share the row.
    component RestoreButton: Pressable {
        id: restore
        property string badge
        signal activated()
        readonly property bool isWarning: badge === "Warning"
        readonly property color badgeFill: badge === "Popular" ? Appearance.popularBadgeFill : Appearance.newBadgeFill
        readonly property color badgeDot: badge === "Popular" ? Appearance.popularBadgeDot : Appearance.newBadgeDot
        readonly property color badgeText: badge === "Popular" ? Appearance.popularBadgeText : Appearance.newBadgeText
        // The three share the row equally (a row shares its spare width in
        // proportion to what each asks for, and the labels differ).
        Layout.fillWidth: true
        Layout.preferredWidth: parent ? (parent.width - 2 * 10) / 3 : implicitWidth
        Layout.minimumWidth: implicitWidth
        implicitWidth: content.implicitWidth + 24
        implicitHeight: content.implicitHeight + 18
        text: "Restore " + badge
        onClicked: activated()
        background: Rectangle { radius: 8; color: Appearance.controlFill }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow.counterclockwise"; size: 11; color: Appearance.descriptionText }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Restore"
                font: Appearance.bodyStrongFont
                color: Appearance.descriptionText
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: chip.implicitWidth + (restore.isWarning ? 12 : 14)
                height: chip.implicitHeight + (restore.isWarning ? 6 : 8)
                radius: height / 2
                color: restore.isWarning ? root.warningFill : restore.badgeFill // qmllint disable unqualified
                border.width: 1
                border.color: restore.isWarning ? root.warningBorder // qmllint disable unqualified
                                                : restore.badge === "Popular" ? Appearance.popularBadgeEdge : Appearance.newBadgeEdge
                Row {
                    id: chip
                    anchors.centerIn: parent
                    spacing: restore.isWarning ? 5 : 4
                    Rectangle {
                        visible: !restore.isWarning
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6; height: 6; radius: 3
                        color: restore.badgeDot
                    }
                    SymbolIcon {
                        visible: restore.isWarning
                        anchors.verticalCenter: parent.verticalCenter
                        name: "exclamationmark.triangle.fill"; size: 9
                        color: root.warningIcon // qmllint disable unqualified
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: restore.badge
                        font.family: Appearance.fontFamily
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: restore.isWarning ? root.warningText : restore.badgeText // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
