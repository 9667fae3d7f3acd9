import QtQuick
import Halcyonite.Controls

// The compact number entry of a parameter card: right-aligned monospaced
// digits and an optional unit. What was typed applies on Return, or on
// leaving the field when it was edited, when it is a number in the range; it
// is sent with `committed` for the caller to store. Refused text keeps its
// outline red and `model.validationMessage` says why (the card shows it);
// Escape puts back the stored value. Every rule is InlineNumericFieldModel's.
//
//     WeatherInlineNumericField { value: store.windSpeed; minimum: 0; maximum: 3
//                                 format: "%.2f"; suffix: "m/s"; onCommitted: v => store.windSpeed = v }
Rectangle {
    id: root

    property real value
    property real minimum: 0
    property real maximum: 1
    property string format: "%.2f"
    property string suffix
    property string accessibleName: "Value"
    readonly property alias model: fieldModel
    readonly property string validationMessage: fieldModel.validationMessage
    signal committed(real value)

    InlineNumericFieldModel {
        id: fieldModel
        value: root.value
        minimum: root.minimum
        maximum: root.maximum
        format: root.format
        onCommitted: v => root.committed(v)
    }

    implicitWidth: Math.max(62, row.implicitWidth + 14)
    implicitHeight: row.implicitHeight + 8
    radius: 7
    color: Appearance.controlSurface
    border.width: field.activeFocus ? 2 : 1
    border.color: fieldModel.validationMessage !== "" ? Appearance.errorOutline
                : field.activeFocus ? Appearance.focusMark
                : Appearance.controlStroke

    Row {
        id: row
        x: 7
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        TextInput {
            id: field
            objectName: "field"
            width: fieldModel.fieldWidth
            horizontalAlignment: TextInput.AlignRight
            clip: true
            selectByMouse: true
            activeFocusOnTab: true
            text: fieldModel.inputText
            font: Appearance.monospaceStrongFont
            color: Appearance.pickerValueText
            selectionColor: Appearance.effectAccent
            Accessible.role: Accessible.EditableText
            Accessible.name: root.accessibleName
            onTextEdited: fieldModel.editInput(text)
            onAccepted: fieldModel.commit()
            Keys.onEscapePressed: event => event.accepted = fieldModel.revert()
            onActiveFocusChanged: fieldModel.focused = activeFocus
        }
        Text {
            objectName: "suffix"
            visible: root.suffix !== ""
            anchors.verticalCenter: field.verticalCenter
            text: root.suffix
            textFormat: Text.PlainText
            font: Appearance.monospaceSmallFont
            color: Appearance.chipCaptionText
        }
    }

    Component.onCompleted: fieldModel.resetText()
}
