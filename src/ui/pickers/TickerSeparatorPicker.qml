import QtQuick
import Halcyonite.Controls
import Halcyonite.Pickers

// The ticker band's separator: six symbols and "None". A stored separator
// outside the list is shown as it is and never rewritten: only a pick
// writes (`picked`). See TickerSeparatorPickerModel.
PickerTriggerLabel {
    id: root

    property alias selection: separators.selection
    property real triggerWidth: 120
    readonly property alias popup: popover
    readonly property TickerSeparatorPickerModel model: separators
    signal picked(string separator)

    verticalPadding: 8
    fixedWidth: triggerWidth
    accessibleName: "Separator: " + separators.shownLabel
    onActivated: popover.open()

    TickerSeparatorPickerModel { id: separators }

    Text {
        objectName: "triggerText"
        anchors.verticalCenter: parent.verticalCenter
        width: root.contentWidth
        text: separators.shownLabel
        color: root.foreground
        font.family: Appearance.fontFamily
        font.pixelSize: 13
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    function pick(row) {
        root.picked(separators.valueAt(row))
        popover.close()
    }

    PickerPopover {
        id: popover
        parent: root // the chip, not its content row
        objectName: "tickerSeparatorPopover"
        width: 140
        onOpened: list.forceActiveFocus()

        // Made with the popup, not when first shown: its parts are reached by id.
        contentItem: PickerList { // qmllint disable deferred-property-id
            id: list
            objectName: "list"
            implicitHeight: contentHeight + 16
            topMargin: 8
            bottomMargin: 8
            leftMargin: 8
            rightMargin: 8
            spacing: 5
            model: separators
            onPicked: index => root.pick(index)
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            delegate: PickerRow {
                id: pickerRow
                required property int index
                required property string label
                required property bool selected
                required property bool isNone
                objectName: isNone ? "separator_none" : "separator_" + index
                width: ListView.view.width - 16
                verticalPadding: 7
                accessibleName: label
                highlighted: selected
                current: ListView.isCurrentItem && ListView.view.activeFocus
                onPicked: root.pick(index) // qmllint disable unqualified
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pickerRow.label
                    color: Appearance.pickerValueText
                    font.family: Appearance.fontFamily
                    font.pixelSize: pickerRow.isNone ? 12 : 16
                    font.weight: Font.Bold
                }
                SymbolIcon {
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
