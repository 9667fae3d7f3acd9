import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halcyonite.Components
import Halcyonite.Panels

// The ticker bands: a strip of numbered chips (select; the selected one's
// badge removes it while two or more exist) with "Add Band", then the
// selected band's editor — its text, separator and font, and the grid of
// its controls — and "Reset This Mode". Every rule is TickerPanelModel's.
PanelSection {
    id: root

    property QtObject windowState
    readonly property QtObject store: windowState ? windowState.settings : null

    TickerPanelModel {
        id: ticker
        store: root.store
    }

    readonly property color titleInk: Appearance.dark ? Qt.rgba(1, 1, 1, 0.78) : Qt.rgba(0, 0, 0, 0.76)

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chips
                topPadding: 8
                leftPadding: 10
                rightPadding: 2
                spacing: 8
                Repeater {
                    model: ticker.bandCount
                    delegate: Item {
                        id: chip
                        required property int index
                        readonly property bool selected: index === ticker.editedIndex
                        objectName: "chip:" + (index + 1)
                        width: face.width + 2
                        height: face.height + 2
                        Rectangle {
                            id: face
                            x: 2
                            y: 2
                            width: label.implicitWidth + 20
                            height: 30
                            radius: 8
                            color: chip.selected ? Qt.rgba(0.2, 0.56, 0.78, Appearance.dark ? 0.44 : 0.24)
                                                 : Qt.rgba(1, 1, 1, Appearance.dark ? 0.05 : 0.96)
                            border.width: face.activeFocus ? 2 : 1
                            border.color: chip.selected || face.activeFocus ? Qt.rgba(0.2, 0.56, 0.78, 0.86)
                                                                           : Appearance.ink(0.1, 0.08)
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: "Select ticker band " + (chip.index + 1)
                            Accessible.description: "Selects this band for editing."
                            Accessible.onPressAction: ticker.selectBand(chip.index)
                            Keys.onSpacePressed: ticker.selectBand(chip.index)
                            Keys.onReturnPressed: ticker.selectBand(chip.index)
                            Row {
                                id: label
                                anchors.centerIn: parent
                                spacing: 7
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 8
                                    height: 8
                                    radius: 4
                                    color: ticker.chipColor(chip.index)
                                }
                                Text {
                                    text: chip.index + 1
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: chip.selected ? Appearance.ink(0.9, 0.92) : Appearance.ink(0.68, 0.62)
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: ticker.selectBand(chip.index)
                            }
                        }
                        RemoveBadge {
                            objectName: "removeBand"
                            visible: chip.selected && ticker.canRemove
                            x: -3
                            y: -3
                            accessibleName: "Remove ticker band " + (chip.index + 1)
                            onActivated: ticker.removeBand(chip.index)
                        }
                    }
                }
            }
        }

        Rectangle {
            id: addBand
            objectName: "addBand"
            Layout.topMargin: 8
            implicitWidth: addLabel.implicitWidth + 20
            implicitHeight: 30
            radius: 8
            color: Appearance.surface(0.96, 0.06)
            border.width: activeFocus ? 2 : 1
            border.color: activeFocus ? Appearance.effectAccent : Appearance.ink(0.1, 0.08)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Add ticker band"
            Accessible.description: "Creates a new band and selects it for editing."
            Accessible.onPressAction: ticker.addBand()
            Keys.onSpacePressed: ticker.addBand()
            Keys.onReturnPressed: ticker.addBand()
            Row {
                id: addLabel
                anchors.centerIn: parent
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "plus"
                    size: 11
                    color: Appearance.ink(0.85, 0.9)
                }
                Text {
                    text: "Add Band"
                    font.family: Appearance.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Appearance.ink(0.85, 0.9)
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: ticker.addBand()
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14

        Item {
            id: textArea
            Layout.fillWidth: true
            implicitHeight: 166
            readonly property real pickerWidth: ticker.pickerColumnWidth(width)
            readonly property real contentWidth: ticker.contentColumnWidth(width)

            RowLayout {
                width: parent.width
                spacing: 12
                ColumnLayout {
                    Layout.preferredWidth: textArea.contentWidth
                    Layout.alignment: Qt.AlignTop
                    spacing: 8
                    Text {
                        text: "Content"
                        font.family: Appearance.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: root.titleInk
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 116
                        radius: 10
                        color: Appearance.surface(0.96, 0.06)
                        border.width: contentEdit.activeFocus ? 2 : 1
                        border.color: contentEdit.activeFocus ? Appearance.effectAccent : Appearance.ink(0.1, 0.08)
                        TextEdit {
                            id: contentEdit
                            objectName: "bandContent"
                            anchors.fill: parent
                            anchors.margins: 8
                            wrapMode: TextEdit.Wrap
                            clip: true
                            selectByMouse: true
                            activeFocusOnTab: true
                            font.family: Appearance.monospaceFamily
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Appearance.ink(0.9, 0.92)
                            Accessible.role: Accessible.EditableText
                            Accessible.name: "Content"
                            // The field shows the store; each keystroke stores.
                            Component.onCompleted: text = ticker.content
                            onTextChanged: if (activeFocus && text !== ticker.content) ticker.setContent(text)
                            Connections {
                                target: ticker
                                function onCustomValuesChanged() {
                                    if (contentEdit.text !== ticker.content)
                                        contentEdit.text = ticker.content
                                }
                            }
                        }
                    }
                }
                ColumnLayout {
                    Layout.preferredWidth: textArea.pickerWidth
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    ColumnLayout {
                        spacing: 8
                        Text {
                            text: "Separator"
                            font.family: Appearance.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: root.titleInk
                        }
                        TickerSeparatorPicker {
                            objectName: "separator"
                            triggerWidth: textArea.pickerWidth
                            selection: ticker.separatorSymbol
                            onPicked: symbol => ticker.setSeparatorSymbol(symbol)
                        }
                    }
                    ColumnLayout {
                        spacing: 8
                        Text {
                            text: "Font"
                            font.family: Appearance.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: root.titleInk
                        }
                        TickerFontPicker {
                            objectName: "font"
                            triggerWidth: textArea.pickerWidth
                            selection: ticker.fontName
                            onPicked: family => ticker.setFontName(family)
                        }
                    }
                }
            }
        }

        ThemePanel {
            Layout.fillWidth: true
            store: root.store
            table: "ticker"
            custom: ticker
            slots: ({ direction: directionCard })
        }
    }

    Component {
        id: directionCard
        TickerDirectionControl {
            property var row
            isLeftward: row ? row.model.value : true
            onChosen: left => row.panelModel.setValue(row.index, left)
        }
    }

    ResetThisModeRow {
        onActivated: root.windowState.requestModeReset()
    }
}
