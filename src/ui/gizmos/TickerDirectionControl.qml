import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// The ticker band's scroll direction: a card with its title row and two
// buttons, "Left" and "Right"; the chosen side has the solid accent fill and
// white text. Bound to a Boolean (`isLeftward`); a click asks for the value
// through `chosen`, also for the side already chosen, and the caller writes
// its setting. At least 134 high with its content at the top, so a taller
// neighbour in a row does not stretch it.
Rectangle {
    id: root

    property bool isLeftward: true
    signal chosen(bool isLeftward)

    implicitWidth: content.implicitWidth + 20
    implicitHeight: Math.max(134, content.implicitHeight + 20)
    Layout.minimumHeight: 134
    Layout.alignment: Qt.AlignTop
    Layout.fillHeight: false
    radius: 10
    color: Appearance.cardFill
    border.width: 1
    border.color: Appearance.separator

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 10

        RowLayout {
            OptionTitle {
                title: "Text Scroll Direction"
                infoText: "Direction the text moves across the band."
            }
            Item { Layout.fillWidth: true }
        }
        RowLayout {
            spacing: 8
            Repeater {
                model: [
                    { symbol: "arrow.left", title: "Left", leftward: true },
                    { symbol: "arrow.right", title: "Right", leftward: false }
                ]
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: PressableRadio {
                    id: button
                    required property var modelData
                    readonly property bool selected: modelData.leftward === root.isLeftward
                    readonly property color ink: selected ? "white" : Appearance.textSecondary

                    objectName: "direction" + modelData.title
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    implicitWidth: label.implicitWidth + 16
                    implicitHeight: label.implicitHeight + 18
                    text: modelData.title
                    checked: selected
                    onClicked: root.chosen(modelData.leftward) // qmllint disable unqualified
                    Keys.onLeftPressed: root.chosen(true) // qmllint disable unqualified
                    Keys.onRightPressed: root.chosen(false) // qmllint disable unqualified

                    // The shared ring: an accent edge was lost on the
                    // chosen side's accent fill.
                    background: Rectangle {
                        radius: 8
                        color: button.selected ? Appearance.accent : Appearance.controlFill
                    }
                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: button.modelData.symbol
                            size: 11
                            color: button.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: button.modelData.title
                            color: button.ink
                            font: Appearance.captionStrongFont
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
