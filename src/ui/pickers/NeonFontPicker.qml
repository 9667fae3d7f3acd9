import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls
import Halcyonite.Pickers

// The neon theme's font: a chip with the chosen face's name in that face;
// the popover searches every installed face (see NeonFontPickerModel), each
// row in its own face. The list builds only the rows in view, since a Linux
// system lists thousands of faces. A pick asks for the PostScript name
// (`picked`) and closes; the search text lives as long as the picker.
PickerTriggerLabel {
    id: root

    property alias selection: faces.selection
    readonly property alias popup: popover
    readonly property NeonFontPickerModel model: faces
    signal picked(string postScriptName)

    accessibleName: "Font: " + faces.selectedDisplayName
    onActivated: popover.open()

    NeonFontPickerModel { id: faces }

    Text {
        objectName: "triggerText"
        text: faces.selectedDisplayName
        color: root.foreground
        font.family: faces.selectedFamily !== "" ? faces.selectedFamily : Appearance.fontFamily
        font.styleName: faces.selectedStyle
        font.pixelSize: 12
        maximumLineCount: 1
    }

    function pick(row) {
        const id = faces.idAt(row)
        if (id === "")
            return
        root.picked(id)
        popover.close()
    }

    PickerPopover {
        id: popover
        parent: root // the chip, not its content row
        objectName: "neonFontPopover"
        width: 320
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
                placeholderText: "Search fonts"
                text: faces.query
                onTextEdited: faces.query = text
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
                model: faces
                currentIndex: -1
                reuseItems: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: PickerRow {
                    id: pickerRow
                    required property int index
                    required property string fontId
                    required property string displayName
                    required property string family
                    required property string styleName
                    required property bool selected
                    objectName: "face_" + fontId
                    width: ListView.view.width - 10
                    accessibleName: displayName
                    highlighted: selected
                    current: ListView.isCurrentItem
                    onPicked: root.pick(index) // qmllint disable unqualified
                    Column {
                        spacing: 1
                        width: parent.width
                        Text {
                            width: parent.width
                            text: pickerRow.displayName
                            color: Appearance.textPrimary
                            font.family: pickerRow.family
                            font.styleName: pickerRow.styleName
                            font.pixelSize: 13
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            text: pickerRow.fontId
                            color: Appearance.pickerSubtitleText
                            font.family: Appearance.monospaceFamily
                            font.pixelSize: 10
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
