import QtQuick
import Halcyonite.Controls
import Halcyonite.Pickers

// The list makes its section headers outside this file's context, which in
// Qt 6.4 refuses a component bound to the file (pragma ComponentBehavior:
// Bound): without it they read the file's ids unbound, which the lint
// reports as unqualified.
// qmllint disable unqualified

// The ticker band's font family: a chip of the width the band editor gives,
// with the family in its own face; the popover lists the available families
// by group with a checkmark on the selected one. A stored family that is
// not available here is shown as it is, in the default face and marked, and
// is never rewritten: only a pick writes (`picked`). See TickerFontPickerModel.
PickerTriggerLabel {
    id: root

    property alias selection: fonts.selection
    property real triggerWidth: 180
    readonly property alias popup: popover
    readonly property TickerFontPickerModel model: fonts
    signal picked(string family)

    verticalPadding: 8
    fixedWidth: triggerWidth
    accessibleName: "Font: " + fonts.selection + (fonts.selectionAvailable ? "" : " (not installed)")
    onActivated: popover.open()

    TickerFontPickerModel { id: fonts }

    SymbolIcon {
        objectName: "unavailableMark"
        visible: !fonts.selectionAvailable
        anchors.verticalCenter: parent.verticalCenter
        name: "exclamationmark.triangle"
        size: 10
        color: root.foreground
    }
    Text {
        objectName: "triggerText"
        anchors.verticalCenter: parent.verticalCenter
        width: root.contentWidth - (fonts.selectionAvailable ? 0 : 17)
        text: fonts.selection
        color: root.foreground
        font.family: fonts.selectionFamily !== "" ? fonts.selectionFamily : Appearance.fontFamily
        font.pixelSize: 12
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    function pick(row) {
        root.picked(fonts.nameAt(row))
        popover.close()
    }

    PickerPopover {
        id: popover
        parent: root // the chip, not its content row
        objectName: "tickerFontPopover"
        width: 280
        height: 420
        onOpened: list.forceActiveFocus()

        // Made with the popup, not when first shown: its parts are reached by id.
        contentItem: PickerList { // qmllint disable deferred-property-id
            id: list
            objectName: "list"
            model: fonts
            topMargin: 10
            bottomMargin: 10
            leftMargin: 10
            rightMargin: 10
            spacing: 0
            onPicked: index => root.pick(index)
            section.property: "group"
            section.delegate: Text {
                required property string section
                objectName: "fontGroupHeading"
                width: ListView.view.width - 20
                topPadding: 8
                bottomPadding: 5
                text: section.toUpperCase()
                color: Appearance.hintText
                font.family: Appearance.fontFamily
                font.pixelSize: 10
                font.weight: Font.Bold
            }
            delegate: PickerRow {
                id: pickerRow
                required property int index
                required property string name
                required property string family
                required property bool selected
                objectName: "font_" + name
                width: ListView.view.width - 20
                accessibleName: name
                highlighted: selected
                current: ListView.isCurrentItem && ListView.view.activeFocus
                onPicked: root.pick(index)
                Text {
                    anchors.left: parent.left
                    anchors.right: check.left
                    anchors.rightMargin: 10
                    text: pickerRow.name
                    color: Appearance.pickerValueText
                    font.family: pickerRow.family !== "" ? pickerRow.family : Appearance.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
                SymbolIcon {
                    id: check
                    objectName: "checkmark"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pickerRow.selected
                    name: "checkmark"
                    size: 10
                    color: Appearance.pickerValueText
                }
            }
        }
    }
}
