import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls
import Halcyonite.Pickers

// The math theme's curve preset picker: a chip with the preset's name; its
// popover searches the five built-in presets (see MathFunctionPickerModel)
// and a pick writes `selection` (a raw value) through `picked`, then closes.
// The search text lives as long as the picker.
PickerTriggerLabel {
    id: root

    property alias selection: presets.selection
    readonly property alias popup: popover
    readonly property MathFunctionPickerModel model: presets
    signal picked(string value)

    accessibleName: "Math function: " + presets.selectedName
    onActivated: popover.open()

    MathFunctionPickerModel { id: presets }

    Text {
        text: presets.selectedName
        color: root.foreground
        font: Appearance.bodyFont
        maximumLineCount: 1
    }

    function pick(row) {
        const value = presets.valueAt(row)
        if (value === "")
            return
        root.picked(value)
        popover.close()
    }

    PickerPopover {
        id: popover
        parent: root // the chip, not its content row
        objectName: "mathFunctionPopover"
        width: 340
        onOpened: { search.forceActiveFocus(); list.currentIndex = -1 }

        // Made with the popup, not when first shown: its parts are reached by id.
        contentItem: Column { // qmllint disable deferred-property-id
            spacing: 8
            topPadding: 8
            bottomPadding: 8
            PickerSearchField {
                id: search
                objectName: "search"
                x: 8
                width: parent.width - 16
                placeholderText: "Search functions"
                text: presets.query
                onTextEdited: presets.query = text
                list: list
                onPicked: index => root.pick(index)
            }
            ListView {
                id: list
                objectName: "list"
                x: 8
                width: parent.width - 16
                height: Math.min(340, contentHeight)
                spacing: 4
                clip: true
                model: presets
                currentIndex: -1
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: PickerRow {
                    id: pickerRow
                    required property int index
                    required property string value
                    required property string name
                    required property string formula
                    required property bool selected
                    objectName: "row_" + value
                    width: ListView.view.width
                    accessibleName: name
                    highlighted: selected
                    current: ListView.isCurrentItem
                    onPicked: root.pick(index) // qmllint disable unqualified
                    Column {
                        spacing: 1
                        width: parent.width - 10
                        Text {
                            text: pickerRow.name
                            color: Appearance.textPrimary
                            font: Appearance.titleStrongFont
                            maximumLineCount: 1
                        }
                        Text {
                            width: parent.width
                            text: pickerRow.formula
                            color: Appearance.pickerSubtitleText
                            font: Appearance.footnoteFont
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                        }
                    }
                }
            }
        }
    }
}
