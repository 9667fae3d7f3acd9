import QtQuick
import Halcyonite.Controls

// A short free text typed in place: a borderless monospaced line on a lightly
// tinted plate of the caller's width. Longer text scrolls inside the plate.
// Return only emits `accepted`; what it does is the caller's, as is storing
// the text (`edited` carries each keystroke's text).
//
//     CompactTextInput { width: 360; placeholder: "Scene Name"
//                        text: draft; onEdited: t => draft = t; onAccepted: rename() }
Rectangle {
    id: root

    property alias text: input.text
    // Shown as it stands while the text is empty.
    property string placeholder
    property string accessibleName: placeholder
    readonly property alias inputItem: input
    signal edited(string text)
    signal accepted()

    implicitWidth: 170
    implicitHeight: input.implicitHeight + 12
    radius: Appearance.fieldRadius
    color: Appearance.controlSurface
    // The keyboard's mark is the plate's edge: the caret alone is too small
    // to find.
    border.width: input.activeFocus ? 2 : 1
    border.color: input.activeFocus ? Appearance.focusMark : Appearance.separator

    TextInput {
        id: input
        objectName: "textInput"
        anchors.fill: parent
        anchors.leftMargin: 9
        anchors.rightMargin: 9
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        selectByMouse: true
        activeFocusOnTab: true
        font: Appearance.monospaceBodyFont
        color: Appearance.textPrimary
        selectionColor: Appearance.effectAccent
        Accessible.role: Accessible.EditableText
        Accessible.name: root.accessibleName
        onTextEdited: root.edited(text)
        onAccepted: root.accepted()
    }
    Text {
        objectName: "placeholder"
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text === ""
        text: root.placeholder
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: input.font
        color: Appearance.chevronDisabled
    }
}
