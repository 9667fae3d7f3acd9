import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Gizmos
import Halcyonite.Panels

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// The weather theme's panel: "Match Live Weather" with, while it is on, the
// status line and the lock note; the wind cards; the five effects under
// their headers; "Reset This Mode". Every control is a row of the "weather"
// table (WeatherPanelTable); the rules of the status line, the wind text,
// the sun readout and the splash warning are WeatherPanelModel's.
ColumnLayout {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null
    readonly property var cardSlots: ({
        weatherLiveSyncEnabled: liveSyncCard,
        weatherSharedWindDirection: windAngleCard,
        weatherSharedWindSpeed: intensityCard,
        weatherSharedTurbulence: intensityCard,
        rainSplashEnabled: splashCard,
        sunPosition: sunPositionCard
    })

    spacing: 16

    WeatherPanelModel {
        id: weather
        store: root.store
        splashWarningDismissed: root.windowState ? root.windowState.warningDismissedRainSplash : false
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        ThemePanel {
            Layout.fillWidth: true
            store: root.store
            table: "weather"
            groupCount: 1
            slots: root.cardSlots
        }
        Loader {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            active: weather.liveSyncOn
            visible: active
            sourceComponent: statusRow
        }
    }

    Loader {
        Layout.fillWidth: true
        active: weather.liveSyncOn
        visible: active
        sourceComponent: lockNote
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "weather"
        firstGroup: 1
        groupCount: 1
        slots: root.cardSlots
    }

    Repeater {
        // The groups that carry the effects' headers, in the panel's order.
        model: [2, 5, 7, 9, 10]
        delegate: PanelDisclosure {
            required property int modelData
            windowState: root.windowState
            table: "weather"
            group: modelData
            custom: weather
            slots: root.cardSlots
        }
    }

    ResetThisModeRow {
        enabled: !weather.liveSyncOn
        opacity: enabled ? 1 : 0.45
        onActivated: root.windowState.page.requestModeReset()
    }

    // --- The panel's own cards (table slots) and rows ---

    Component {
        id: liveSyncCard
        ToggleControlCard {
            property var row
            objectName: "liveSyncCard"
            title: row ? row.model.label : ""
            infoText: row ? row.model.infoText : ""
            accent: row ? row.model.accent : Appearance.effectAccent
            toggleOnIcon: "location.fill"
            toggleOffIcon: "location.slash"
            toggleShowsSymbols: true
            isOn: row ? row.model.value : false
            onToggled: on => row.panelModel.setValue(row.index, on)
        }
    }

    Component {
        id: statusRow
        ColumnLayout {
            spacing: 4
            RowLayout {
                objectName: "liveStatus"
                Layout.fillWidth: true
                spacing: 6
                readonly property color ink: Appearance.captionText
                Text {
                    objectName: "lastUpdate"
                    text: "Latest update: " + weather.lastUpdateText
                    font: Appearance.captionFont
                    color: parent.ink
                }
                Text {
                    text: "Next in"
                    font: Appearance.captionFont
                    color: parent.ink
                }
                Text {
                    objectName: "countdown"
                    Layout.preferredWidth: 30
                    horizontalAlignment: Text.AlignRight
                    text: weather.countdownText
                    font: Appearance.monospaceStrongFont
                    color: Appearance.descriptionText
                }
                Item { Layout.fillWidth: true }
                // Drawn as a link, but it acts rather than goes anywhere:
                // a screen reader hears a button.
                Pressable {
                    id: updateNow
                    objectName: "updateNow"
                    text: "Update Now"
                    onClicked: weather.updateNow()
                    contentItem: Text {
                        Accessible.ignored: true
                        text: updateNow.text
                        font.family: Appearance.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        font.underline: true
                        color: Appearance.descriptionText
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
            // Why the last refresh failed, until one succeeds.
            Text {
                objectName: "liveFailure"
                Layout.fillWidth: true
                visible: text !== ""
                text: weather.liveFailureText
                wrapMode: Text.Wrap
                font: Appearance.captionFont
                color: Appearance.errorText
            }
        }
    }

    Component {
        id: lockNote
        Rectangle {
            id: note
            objectName: "lockNote"
            readonly property color ink: Appearance.descriptionText
            implicitHeight: noteRow.implicitHeight + 16
            radius: 9
            color: Appearance.controlFill
            border.width: 1
            border.color: Appearance.controlStroke
            Accessible.role: Accessible.StaticText
            Accessible.name: noteText.text
            RowLayout {
                id: noteRow
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 8
                SymbolIcon {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                    name: "lock.fill"
                    size: 10
                    color: note.ink
                }
                Text {
                    id: noteText
                    Layout.fillWidth: true
                    text: "Live Weather locks manual weather values, but Rain Splashes remain editable for style/performance tuning."
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font: Appearance.captionStrongFont
                    color: note.ink
                }
            }
        }
    }

    Component {
        id: windAngleCard
        WeatherCompactControlCard {
            id: windAngleEntry
            property var row
            title: row ? row.model.label : ""
            icon: "angle"
            valueText: row ? weather.windAngleText(row.model.value) : ""
            editableValue: row ? row.model.value : undefined
            editableRange: row ? [row.model.from, row.model.to] : undefined
            editableFormat: row ? row.model.format : "%.0f"
            editableSuffix: "\u00B0"
            onEditableValueCommitted: v => row.panelModel.setValue(row.index, v)
            Item {
                width: parent.width
                height: knob.height
                WindDirectionKnob {
                    id: knob
                    anchors.horizontalCenter: parent.horizontalCenter
                    knobSize: 116
                    label: ""
                    degrees: windAngleEntry.row ? windAngleEntry.row.model.value : 0
                    onMoved: d => windAngleEntry.row.panelModel.setValue(windAngleEntry.row.index, d)
                }
            }
        }
    }

    Component {
        id: intensityCard
        WeatherCompactControlCard {
            id: intensityEntry
            property var row
            title: row ? row.model.label : ""
            icon: title === "Wind Speed" ? "wind" : "water.waves"
            infoText: row ? row.model.infoText : ""
            editableValue: row ? row.model.value : undefined
            editableRange: row ? [row.model.from, row.model.to] : undefined
            editableFormat: row ? row.model.format : "%.2f"
            onEditableValueCommitted: v => row.panelModel.setValue(row.index, v)
            Item {
                width: parent.width
                height: 120
                VerticalIntensityControl {
                    objectName: "intensity"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 44
                    height: 120
                    minimum: intensityEntry.row ? intensityEntry.row.model.from : 0
                    maximum: intensityEntry.row ? intensityEntry.row.model.to : 1
                    current: intensityEntry.row ? intensityEntry.row.model.value : 0
                    accent: intensityEntry.row ? intensityEntry.row.model.accent : Appearance.effectAccent
                    accessibleName: intensityEntry.row ? intensityEntry.row.model.label : ""
                    valueText: intensityEntry.row ? intensityEntry.row.model.valueText : ""
                    onMoved: v => intensityEntry.row.panelModel.setValue(intensityEntry.row.index, v)
                }
            }
        }
    }

    Component {
        id: splashCard
        ToggleControlCard {
            property var row
            title: row ? row.model.label : ""
            infoText: row ? row.model.infoText : ""
            accent: row ? row.model.accent : Appearance.effectAccent
            toggleShowsSymbols: false
            isOn: row ? row.model.value : false
            inlineWarningText: weather.splashWarningText
            dismissible: true
            onWarningDismissed: root.windowState.warningDismissedRainSplash = true
            onToggled: on => row.panelModel.setValue(row.index, on)
        }
    }

    Component {
        id: sunPositionCard
        ColumnLayout {
            id: sunBlock
            property var row
            readonly property point position: row && row.model.value ? row.model.value : Qt.point(0.5, 0.5)
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: "Sun Position"
                    font: Appearance.titleFont
                    color: Appearance.textSecondary
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "sunReadout"
                    text: weather.sunPositionText(sunBlock.position.x, sunBlock.position.y)
                    font: Appearance.monospaceFont
                    color: Appearance.quietValueText
                }
            }
            SunPositionPicker {
                objectName: "sunPicker"
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                positionX: sunBlock.position.x
                positionY: sunBlock.position.y
                onMoved: (x, y) => sunBlock.row.panelModel.setValue(sunBlock.row.index, Qt.point(x, y))
            }
            Text {
                Layout.fillWidth: true
                text: "Drag the sun marker to place it directly against your current screen proportions."
                wrapMode: Text.Wrap
                font: Appearance.captionPlainFont
                color: Appearance.noteText
            }
        }
    }
}
