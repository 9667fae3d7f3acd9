import QtQuick
import Halcyonite.Controls
import Halcyonite.Pickers

// The ASCII theme's font: a chip with the family name; the popover lists the
// names the panel hands in (`fonts`, in its order), the chosen one
// highlighted. A selection outside the list is shown all the same, with no
// row highlighted. A pick asks for the name (`picked`) and closes.
PickerTriggerLabel {
    id: root

    property string selection
    property var fonts: []
    readonly property alias popup: popover
    signal picked(string family)

    accessibleName: "Font: " + selection
    onActivated: popover.open()

    Text {
        objectName: "triggerText"
        text: root.selection
        color: root.foreground
        font: Appearance.monospaceFont
        maximumLineCount: 1
    }

    function pick(row) {
        if (row < 0 || row >= root.fonts.length)
            return
        root.picked(root.fonts[row])
        popover.close()
    }

    PickerPopover {
        id: popover
        parent: root // the chip, not its content row
        objectName: "asciiFontPopover"
        width: 170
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
            spacing: 6
            model: root.fonts
            onPicked: index => root.pick(index)
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            delegate: PickerRow {
                id: pickerRow
                required property int index
                required property string modelData
                objectName: "font_" + modelData
                width: ListView.view.width - 16
                accessibleName: modelData
                highlighted: modelData === root.selection // qmllint disable unqualified
                current: ListView.isCurrentItem && ListView.view.activeFocus
                onPicked: root.pick(index) // qmllint disable unqualified
                Text {
                    text: pickerRow.modelData
                    color: Appearance.textPrimary
                    font: Appearance.bodyFont
                }
            }
        }
    }
}
