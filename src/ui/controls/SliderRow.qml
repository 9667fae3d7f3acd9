import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// One card per tunable number: the title, the vertical scale, and a column
// of "plus", the entry field and "minus". Every rule (parsing, range, step,
// format, focus) is SliderRowModel's; this file only lays it out.
//
//     SliderRow { label: "Master Intensity"; minimum: 0; maximum: 1; format: "%.2f"
//                 target: store; targetProperty: "masterIntensity" }
//     SliderRow { label: "Density"; format: "%.2f"; target: store; payloadKey: "smokeDensity" }
//                 // bounds from the payload key range table
Rectangle {
    id: root

    property alias label: rowModel.label
    property alias value: rowModel.value
    property alias minimum: rowModel.minimum
    property alias maximum: rowModel.maximum
    property alias format: rowModel.format
    property alias target: rowModel.target
    property alias targetProperty: rowModel.targetProperty
    property alias payloadKey: rowModel.payloadKey
    property string infoText
    readonly property alias model: rowModel

    SliderRowModel { id: rowModel }

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 2 * Appearance.rowPadding
    radius: Appearance.rowRadius
    color: Appearance.cardFill
    border.width: 1
    border.color: Appearance.separator

    // The group a reader meets is this inner item, not the row: Qt Quick
    // tells the bus of every change of a `value` property of an accessible
    // item, and a group has no value to read (the bridge warns and answers
    // nothing). The row's own `value` changes with the store; the scale in
    // the group is what a reader reads as a value.
    Item {
        anchors.fill: parent
        Accessible.role: Accessible.Grouping
        Accessible.name: root.label

        ColumnLayout {
            id: column
            x: Appearance.rowPadding
            y: Appearance.rowPadding
            width: root.width - 2 * Appearance.rowPadding
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                OptionTitle {
                    title: root.label
                    infoText: root.infoText
                }
                Item { Layout.fillWidth: true }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                MiniVerticalScale {
                    objectName: "scale"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: 88
                    label: root.label
                    current: rowModel.value
                    minimum: rowModel.minimum
                    maximum: rowModel.maximum
                    format: rowModel.numericFormat
                    valueText: rowModel.valueText
                    accent: rowModel.accentColor
                    onMoved: v => rowModel.value = v
                }
                Item { Layout.fillWidth: true }
                Column {
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 6
                    StepButton {
                        objectName: "plusButton"
                        width: rowModel.controlWidth
                        symbol: "plus"
                        accessibleName: "Increase " + root.label
                        onClicked: rowModel.step(1)
                    }
                    Rectangle {
                        width: rowModel.controlWidth
                        height: field.implicitHeight + 10
                        radius: Appearance.fieldRadius
                        color: Appearance.controlSurface
                        border.width: field.activeFocus ? 2 : 1
                        border.color: rowModel.validationMessage !== "" ? Appearance.errorOutline
                                    : field.activeFocus ? Appearance.focusMark
                                    : Appearance.controlStroke
                        TextInput {
                            id: field
                            objectName: "field"
                            anchors.fill: parent
                            anchors.leftMargin: 8
                            anchors.rightMargin: 8
                            verticalAlignment: TextInput.AlignVCenter
                            horizontalAlignment: TextInput.AlignRight
                            clip: true
                            selectByMouse: true
                            activeFocusOnTab: true
                            text: rowModel.inputText
                            font.family: Appearance.monospaceFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Appearance.textPrimary
                            selectionColor: Appearance.effectAccent
                            Accessible.role: Accessible.EditableText
                            Accessible.name: root.label + " value"
                            onTextEdited: rowModel.editInput(text)
                            onAccepted: rowModel.commitInput()
                            Keys.onEscapePressed: event => event.accepted = rowModel.revertInput()
                            onActiveFocusChanged: rowModel.inputFocused = activeFocus
                        }
                    }
                    StepButton {
                        objectName: "minusButton"
                        width: rowModel.controlWidth
                        symbol: "minus"
                        accessibleName: "Decrease " + root.label
                        onClicked: rowModel.step(-1)
                    }
                }
            }

            Text {
                objectName: "validationMessage"
                visible: rowModel.validationMessage !== ""
                text: rowModel.validationMessage
                font: Appearance.captionFont
                color: Appearance.errorText
            }
        }
    }

    Component.onCompleted: rowModel.syncInputText()
}
