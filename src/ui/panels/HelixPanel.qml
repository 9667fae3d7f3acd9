import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Gizmos
import Halcyonite.Panels

// The DNA helix: the list of helices, where each sits (the placement pad)
// and how it is turned (the gizmo), the selected helix's strand colour and
// strand rows with the shared camera distance, and "Reset This Mode". Every
// per-helix control edits the selected helix; the rules are
// HelixInstanceEditor's.
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null
    readonly property alias editor: helices

    HelixInstanceEditor {
        id: helices
        store: root.store
        editingState: root.windowState ? root.windowState.panelEditing : null
    }

    HelixInstanceChips {
        Layout.fillWidth: true
        editor: helices
    }

    // Placement and rotation.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.leftMargin: 4
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    OptionTitle {
                        title: "Placement"
                        infoText: "Click and drag DNA markers to place each strand on the screen preview."
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        objectName: "placementReadout"
                        text: helices.placementText
                        font: Appearance.monospaceFont
                        color: Appearance.hintText
                    }
                }
                HelixPositionPicker {
                    objectName: "placementPicker"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 116
                    store: root.store
                    binding: helices
                    minPosition: -1.2
                    maxPosition: 1.2
                }
            }

            ColumnLayout {
                Layout.preferredWidth: 160
                Layout.alignment: Qt.AlignTop
                Layout.rightMargin: 4
                spacing: 8
                Item { Layout.preferredHeight: 17 }
                HelixRotationGizmo {
                    objectName: "rotationGizmo"
                    Layout.alignment: Qt.AlignRight | Qt.AlignTop
                    Layout.preferredWidth: 118
                    Layout.preferredHeight: 118
                    angle: helices.rotation
                    onRotated: a => helices.rotation = a
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                text: "Select a DNA marker, then drag it to the target screen position."
                wrapMode: Text.Wrap
                font: Appearance.captionPlainFont
                color: Appearance.noteText
            }
            Row {
                Layout.alignment: Qt.AlignVCenter
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Rotation Gizmo"
                    font: Appearance.captionStrongFont
                    color: Appearance.textTertiary
                }
                Text {
                    objectName: "rotationReadout"
                    anchors.verticalCenter: parent.verticalCenter
                    text: helices.rotationText
                    font: Appearance.monospaceFont
                    color: Appearance.hintText
                }
            }
        }
    }

    ColorControlCard {
        objectName: "strandColor"
        Layout.fillWidth: true
        title: "Strand Color"
        minHeight: 118
        color: helices.strandColor
        onPicked: c => helices.strandColor = c
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "helixStrand"
        custom: helices
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }
}
