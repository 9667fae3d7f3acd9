import QtQuick
import Halcyonite.Controls

// The switch a confirmation card offers to stop asking, with its label.
Row {
    id: root
    property bool isOn
    property string label: "Don’t ask me again"
    signal toggled(bool isOn)
    spacing: 8
    PillToggle {
        objectName: "dontAskAgain"
        isOn: root.isOn
        showsSymbols: false
        accessibleName: root.label
        onToggled: on => root.toggled(on)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Appearance.descriptionText
    }
}
