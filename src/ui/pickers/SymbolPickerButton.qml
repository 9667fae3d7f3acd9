import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls
import Halcyonite.Pickers

// A symbol chooser: a chip with the chosen symbol ("sparkles" when none) and
// a caption; the popover searches the symbol table in a lazily built grid
// of seven columns (see SymbolPickerModel). A cell asks for its name
// (`picked`) and closes; the search text lives as long as the picker.
Pressable {
    id: root

    property string selection
    property string buttonLabel: "Browse"
    readonly property alias popup: popover
    readonly property SymbolPickerModel model: symbols
    signal picked(string name)

    implicitWidth: chip.implicitWidth + 20
    implicitHeight: chip.implicitHeight + 10
    text: buttonLabel + (selection !== "" ? ": " + selection : "")
    onClicked: popover.open()

    // Its own focus look (the accent edge), in place of the ring.
    showsFocusRing: false
    background: Rectangle {
        radius: 8
        color: Appearance.controlSurface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Appearance.focusMark : Appearance.separator
    }

    SymbolPickerModel { id: symbols }

    Row {
        id: chip
        anchors.centerIn: parent
        spacing: 7
        SymbolIcon {
            objectName: "chipSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: root.selection !== "" ? root.selection : "sparkles"
            size: 12
            color: Appearance.pickerValueText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.buttonLabel
            color: Appearance.textSecondary
            font: Appearance.captionStrongFont
        }
    }

    function pick(row) {
        const name = symbols.nameAt(row)
        if (name === "")
            return
        root.picked(name)
        popover.close()
    }

    PickerPopover {
        id: popover
        objectName: "symbolPopover"
        width: 360
        height: 320
        onOpened: { search.forceActiveFocus(); grid.currentIndex = -1 }

        // Made with the popup, not when first shown: its parts are reached by id.
        contentItem: Column { // qmllint disable deferred-property-id
            padding: 10
            spacing: 8
            PickerSearchField {
                id: search
                objectName: "search"
                width: 340
                placeholderText: "Search symbols"
                text: symbols.query
                onTextEdited: symbols.query = text
                list: grid
                onPicked: index => root.pick(index)
            }
            GridView {
                id: grid
                objectName: "grid"
                width: 7 * cellWidth
                height: 320 - 20 - 8 - search.height
                anchors.horizontalCenter: parent.horizontalCenter
                cellWidth: 44
                cellHeight: 44
                topMargin: 4
                bottomMargin: 4
                clip: true
                currentIndex: -1
                model: symbols
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                // A cell is a button the grid's keyboard leaves alone: the
                // search field moves the grid's current cell and picks it.
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: Pressable {
                    id: cell
                    required property int index
                    required property string name
                    objectName: "symbol_" + name
                    width: 36
                    height: 36
                    focusPolicy: Qt.NoFocus
                    // The grid's current cell has its own outline.
                    showsFocusRing: false
                    text: name
                    onClicked: root.pick(index) // qmllint disable unqualified
                    background: Rectangle {
                        radius: 8
                        color: Appearance.hoverFill
                        border.width: cell.GridView.isCurrentItem ? 2 : 0
                        border.color: Appearance.focusMark
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: cell.name
                        size: 15
                        color: Appearance.textPrimary
                    }
                }
            }
        }
    }
}
