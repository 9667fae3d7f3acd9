import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// The frame every confirmation card shares: a title, a question, an
// optional third row (a switch or a field), and Cancel and the confirming
// button at the trailing end. Colours follow Appearance. The confirming button
// is the card's default: it has the keyboard each time the card comes up, and
// Return or Enter anywhere on the card presses it, unless the focused control
// takes the key itself (Cancel, a switch). A screen reader meets a dialog
// named by the title and described by the question, which it can also read
// as the card's text.
Rectangle {
    id: root
    property string title
    property string question
    property string confirmTitle
    // "blue", "red" or "prominentRed" (the Delete card's system-style button).
    property string confirmStyle: "blue"
    default property alias extra: extraRow.data
    // The pill cards' labels are 12 points; the system-style row of a
    // prominent red card keeps the system's 13.
    readonly property int buttonPixelSize: confirmStyle === "prominentRed" ? 13 : 12
    signal cancelled()
    signal confirmed()

    implicitWidth: Math.max(420, column.implicitWidth + 40)
    implicitHeight: column.implicitHeight + 40
    radius: 12
    color: Appearance.popoverBackground
    border.width: 1
    border.color: Appearance.separator
    Accessible.role: Accessible.Dialog
    Accessible.name: title
    Accessible.description: question
    // Each time the card comes up the keyboard starts on the confirming
    // button, so Return answers before any Tab. The sheet's focus scope
    // remembers the control that last had the keyboard in it (the switch
    // after a Tab, say), and would hand the keyboard back there.
    focus: true
    onVisibleChanged: if (visible) confirmButton.forceActiveFocus(Qt.PopupFocusReason)
    Keys.onReturnPressed: root.confirmed()
    Keys.onEnterPressed: root.confirmed()

    ColumnLayout {
        id: column
        x: 20; y: 20
        width: root.width - 40
        spacing: 14
        Text {
            objectName: "cardTitle"
            text: root.title
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Appearance.textPrimary
        }
        Text {
            objectName: "cardQuestion"
            Layout.fillWidth: true
            text: root.question
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Appearance.sheetBodyText
        }
        ColumnLayout { id: extraRow; visible: children.length > 0; spacing: 0 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            CardButton {
                objectName: "cancelButton"
                title: "Cancel"
                fill: root.confirmStyle === "prominentRed" ? Appearance.destructiveCancelFill : Appearance.controlFill
                stroke: Appearance.controlStroke
                textColor: Appearance.pickerValueText
                onActivated: root.cancelled()
            }
            CardButton {
                id: confirmButton
                objectName: "confirmButton"
                title: root.confirmTitle
                fill: root.confirmStyle === "blue" ? Appearance.accent
                      : root.confirmStyle === "red" ? Appearance.destructiveButtonFill : Appearance.prominentDestructiveButtonFill
                stroke: "transparent"
                textColor: "white"
                onActivated: root.confirmed()
            }
        }
    }

    component CardButton: Pressable {
        id: button
        property string title
        property color fill
        property color stroke
        property color textColor
        // The fill as drawn, for those who check a button's colour.
        readonly property color color: fill
        signal activated()
        implicitWidth: Math.max(72, label.implicitWidth + 24)
        implicitHeight: label.implicitHeight + 14
        text: title
        onClicked: activated()
        background: Rectangle {
            radius: 8
            color: button.fill
            border.width: 1
            border.color: button.stroke
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: button.title
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            font.pixelSize: root.buttonPixelSize // qmllint disable unqualified
            font.weight: Font.DemiBold
            color: button.textColor
            Accessible.ignored: true
        }
    }
}
