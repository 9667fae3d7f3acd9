import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Gizmos
import Halcyonite.Panels

// The ticker bands: a strip of numbered chips (select; the selected one's
// badge removes it while two or more exist) with "Add Band", then the
// selected band's editor — its text, separator and font, and the grid of
// its controls — and "Reset This Mode". Every rule is TickerPanelModel's.
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null

    TickerPanelModel {
        id: ticker
        store: root.store
    }

    readonly property color titleInk: Appearance.stepText

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        InstanceChips {
            Layout.fillWidth: true
            source: ticker
            count: ticker.bandCount
            selectedIndex: ticker.editedIndex
            removable: ticker.canRemove
            dotColor: i => ticker.chipColor(i)
            removeName: "removeBand"
            selectName: i => "Select ticker band " + (i + 1)
            selectDescription: "Selects this band for editing."
            // Only the selected band carries the badge.
            removeAccessibleName: i => "Remove selected ticker band"
            removeDescription: i => "Deletes band " + (i + 1) + ". At least one band will remain."
            onSelected: i => ticker.selectBand(i)
            onRemoved: i => ticker.removeBand(i)
        }

        PanelButton {
            objectName: "addBand"
            Layout.topMargin: 8
            text: "Add Band"
            symbol: "plus"
            accessibleName: "Add ticker band"
            accessibleDescription: "Creates a new band and selects it for editing."
            onActivated: ticker.addBand()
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
                        font: Appearance.titleStrongFont
                        color: root.titleInk
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 116
                        radius: 10
                        color: Appearance.controlSurface
                        border.width: contentEdit.activeFocus ? 2 : 1
                        border.color: contentEdit.activeFocus ? Appearance.focusMark : Appearance.separator
                        TextEdit {
                            id: contentEdit
                            objectName: "bandContent"
                            anchors.fill: parent
                            anchors.margins: 8
                            wrapMode: TextEdit.Wrap
                            clip: true
                            selectByMouse: true
                            activeFocusOnTab: true
                            font: Appearance.monospaceBodyFont
                            color: Appearance.textPrimary
                            Accessible.role: Accessible.EditableText
                            Accessible.name: "Content"
                            // Tab moves on; a band's text takes no tabs.
                            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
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
                            font: Appearance.titleStrongFont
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
                            font: Appearance.titleStrongFont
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
        onActivated: root.windowState.page.requestModeReset()
    }
}
