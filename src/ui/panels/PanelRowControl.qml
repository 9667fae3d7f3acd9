import QtQuick
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Panels

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// One row of a panel table as its control, chosen by the row's kind. The
// control shows the model's value and hands each change back to the model
// (`setValue`), which writes it through the row's binding; the store's
// answer comes back as the value.
Loader {
    id: root

    required property int index
    required property var model
    property ThemePanelModel panelModel
    // Cards a panel draws itself, by slot name. A card that declares `row`
    // gets this row: its `model.value`, and `panelModel.setValue(index, v)`
    // to write.
    property var slots: ({})

    objectName: "row:" + model.label
    sourceComponent: model.kind === "slider" ? sliderRow
                   : model.kind === "toggle" ? toggleCard
                   : model.kind === "colour" ? colourCard
                   : model.kind === "choice" ? choiceControl
                   : (slots[model.slot] ?? null)
    onLoaded: {
        if (item.hasOwnProperty("row"))
            item.row = root
    }

    Component {
        id: sliderRow
        SliderRow {
            label: root.model.label
            minimum: root.model.from
            maximum: root.model.to
            format: root.model.format
            infoText: root.model.infoText
            value: root.model.value
            onValueChanged: root.panelModel.setValue(root.index, value)
        }
    }
    Component {
        id: toggleCard
        ToggleControlCard {
            title: root.model.label
            subtitle: root.model.subtitle
            infoText: root.model.infoText
            accent: root.model.accent ?? Appearance.effectAccent
            toggleShowsSymbols: false
            isOn: root.model.value
            onToggled: on => root.panelModel.setValue(root.index, on)
        }
    }
    Component {
        id: colourCard
        ColorControlCard {
            title: root.model.label
            infoText: root.model.infoText
            minHeight: root.model.minHeight
            color: root.model.value
            onPicked: c => root.panelModel.setValue(root.index, c)
        }
    }
    Component {
        id: choiceControl
        // The row's title, and at the row's right end the name of the case
        // in force; then the segmented control (a row with no label shows
        // the control alone).
        Column {
            spacing: 8
            Item {
                visible: root.model.label !== ""
                width: parent.width
                height: Math.max(choiceTitle.implicitHeight, choiceName.implicitHeight)
                Text {
                    id: choiceTitle
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.label
                    font: Appearance.titleFont
                    color: Appearance.textSecondary
                }
                Text {
                    id: choiceName
                    objectName: "choiceName"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.valueText
                    font: Appearance.monospaceFont
                    color: Appearance.quietValueText
                }
            }
            SegmentedOptionControl {
                width: parent.width
                groupName: root.model.label
                member: root.model.options
                selection: root.model.value
                onPicked: value => root.panelModel.setValue(root.index, value)
            }
        }
    }
}
