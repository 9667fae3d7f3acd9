import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls
import Halcyonite.Pickers

// The glyph theme's letter chooser: a chip with the letter and its case
// range; the popover has the case switch and the 26 letters of the case.
// A cell asks for its letter (`picked`) and closes; the case switch asks
// for the other case with the whole text converted (`caseSwitched`) and
// stays open. See LetterPickerModel.
Pressable {
    id: root

    property alias letter: letters.letter
    property alias uppercase: letters.uppercase
    readonly property alias popup: popover
    readonly property LetterPickerModel model: letters
    signal picked(string letter)
    signal caseSwitched(bool uppercase, string letter)

    implicitWidth: chip.implicitWidth + 20
    implicitHeight: chip.implicitHeight + 12
    text: "Letter " + letters.shownLetter
    onClicked: popover.open()

    // Its own focus look (the accent edge), in place of the ring.
    showsFocusRing: false
    background: Rectangle {
        radius: 8
        color: Appearance.controlSurface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Appearance.focusMark : Appearance.separator
    }

    LetterPickerModel { id: letters }

    Row {
        id: chip
        anchors.centerIn: parent
        spacing: 8
        Text {
            objectName: "shownLetter"
            anchors.verticalCenter: parent.verticalCenter
            text: letters.shownLetter
            color: Appearance.textPrimary
            font.family: Appearance.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "caption"
            anchors.verticalCenter: parent.verticalCenter
            text: letters.caption
            color: Appearance.pickerLabelText
            font: Appearance.captionStrongFont
        }
    }

    function pick(index) {
        if (index < 0 || index >= 26)
            return
        root.picked(letters.letters[index])
        popover.close()
    }

    PickerPopover {
        id: popover
        objectName: "letterPopover"
        // Seven 28-point cells 8 apart, with the column's padding of 10 on
        // both sides: the letters never touch the popover's edge.
        width: 7 * 28 + 6 * 8 + 2 * 10
        height: 190
        onOpened: grid.forceActiveFocus()

        // Made with the popup, not when first shown: its parts are reached by id.
        contentItem: Column { // qmllint disable deferred-property-id
            padding: 10
            spacing: 10
            Button {
                id: caseSwitch
                objectName: "caseSwitch"
                text: letters.caseSwitchTitle
                font.pixelSize: 12
                padding: 6
                leftPadding: 10
                rightPadding: 10
                Accessible.name: text
                contentItem: Text {
                    text: caseSwitch.text
                    font: caseSwitch.font
                    color: Appearance.pickerValueText
                }
                background: Rectangle {
                    radius: 6
                    color: caseSwitch.down ? Appearance.downFill : Appearance.controlSurface
                    border.width: caseSwitch.activeFocus ? 2 : 1
                    border.color: caseSwitch.activeFocus ? Appearance.focusMark : Appearance.fieldOutline
                }
                onClicked: root.caseSwitched(!letters.uppercase, letters.letterInOtherCase())
                KeyNavigation.tab: grid
            }
            GridView {
                id: grid
                objectName: "letterGrid"
                // The last column's spacing lies in the right padding.
                width: 7 * cellWidth
                height: 190 - 20 - 10 - caseSwitch.height
                cellWidth: 36
                cellHeight: 36
                clip: true
                model: letters.letters
                keyNavigationEnabled: true
                KeyNavigation.tab: caseSwitch
                Keys.onReturnPressed: root.pick(currentIndex)
                Keys.onSpacePressed: root.pick(currentIndex)
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                // A cell is a button the grid's keyboard leaves alone: the
                // grid moves its current cell and picks it.
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: Pressable {
                    id: cell
                    required property int index
                    required property string modelData
                    objectName: "cell_" + modelData
                    width: 28
                    height: 28
                    focusPolicy: Qt.NoFocus
                    // The grid's current cell has its own outline.
                    showsFocusRing: false
                    text: modelData
                    onClicked: root.pick(index) // qmllint disable unqualified
                    background: Rectangle {
                        radius: 6
                        color: "transparent"
                        border.width: cell.GridView.isCurrentItem && grid.activeFocus ? 2 : 0 // qmllint disable unqualified
                        border.color: Appearance.focusMark
                    }
                    Text {
                        anchors.centerIn: parent
                        text: cell.modelData
                        color: Appearance.textPrimary
                        font: Appearance.headlineFont
                    }
                }
            }
        }
    }
}
