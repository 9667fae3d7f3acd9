import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// A small tile for one parameter: a symbol, the title, an optional info
// button and, at the end, either the value as text or, when the caller gives
// both an editable value and its range, a number entry; the caller's content
// goes underneath.
//
//     WeatherCompactControlCard {
//         title: "Wind Speed"; icon: "wind"; valueText: "1.20"
//         editableValue: store.windSpeed; editableRange: [0, 3]; editableFormat: "%.2f"
//         onEditableValueCommitted: v => store.windSpeed = v
//         VerticalIntensityControl { ... }
//     }
Rectangle {
    id: root

    property string title
    property string valueText
    property string icon
    property string infoText
    // Left undefined when the value is not edited here.
    property var editableValue
    // [lower, upper]; left undefined when the value is not edited here.
    property var editableRange
    property string editableFormat: "%.2f"
    property string editableSuffix
    default property alias content: contentColumn.data
    readonly property bool showsEntry: CompactControlCardRules.showsEntry(editableValue, editableRange)
    // The entry's refusal of what was typed, if any.
    property string entryMessage
    signal editableValueCommitted(real value)

    implicitWidth: 220
    implicitHeight: column.implicitHeight + 24
    radius: Appearance.cardRadius
    color: Appearance.controlSurface
    border.width: 1
    border.color: Appearance.separator

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        RowLayout {
            width: parent.width
            spacing: 6
            SymbolIcon {
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                name: root.icon
                size: 11
                color: Appearance.cardCaptionGlyph
            }
            Text {
                text: root.title
                textFormat: Text.PlainText
                font: Appearance.captionStrongFont
                color: Appearance.chipText
            }
            Loader {
                active: root.infoText !== ""
                visible: active
                sourceComponent: InfoButton {
                    text: root.infoText
                    helpFor: root.title
                }
            }
            Item { Layout.fillWidth: true }
            Loader {
                objectName: "entryLoader"
                active: root.showsEntry
                visible: active
                sourceComponent: WeatherInlineNumericField {
                    objectName: "entry"
                    value: root.showsEntry ? root.editableValue : 0
                    minimum: root.showsEntry ? root.editableRange[0] : 0
                    maximum: root.showsEntry ? root.editableRange[1] : 1
                    format: root.editableFormat
                    suffix: root.editableSuffix
                    accessibleName: root.title
                    onCommitted: v => root.editableValueCommitted(v)
                    onValidationMessageChanged: root.entryMessage = validationMessage
                }
            }
            Text {
                objectName: "valueText"
                visible: !root.showsEntry
                text: root.valueText
                textFormat: Text.PlainText
                font: Appearance.monospaceStrongFont
                color: Appearance.cardValueText
            }
        }
        // Why the typed number was refused, under the title row.
        Text {
            objectName: "validationMessage"
            width: parent.width
            visible: text !== ""
            text: root.entryMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Appearance.captionFont
            color: Appearance.errorText
        }
        Column {
            id: contentColumn
            width: parent.width
        }
    }
}
