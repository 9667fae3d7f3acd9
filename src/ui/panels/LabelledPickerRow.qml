import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// One line of a panel: a label at the leading edge and a picker at the
// trailing edge ("Emoji" … the emoji chip).
RowLayout {
    id: root

    property string label
    default property alias picker: trailing.data

    spacing: 8

    Text {
        text: root.label
        font: Appearance.titleFont
        color: Appearance.textSecondary
    }
    Item { Layout.fillWidth: true }
    Item {
        id: trailing
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
