import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// One of the neon panel's text-control blocks: a header (title, and a value
// at the trailing end), the control, and a caption under it.
ColumnLayout {
    id: root

    property string title
    property string value
    property string caption
    default property alias control: holder.data

    spacing: 8

    readonly property color valueInk: Appearance.quietValueText

    // The header: the title at the leading end, the value at the trailing
    // end, cut short past half the block. Plain bindings to the header's
    // width, not a row layout's hints: a hint bound to the width the same
    // layout pass hands out is read too late in that pass and then kept, so
    // a block built narrow (its panel made out of sight, on Saved Scenes)
    // kept its value cut to the narrow width once shown wide.
    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(titleText.implicitHeight, valueText.implicitHeight)
        Text {
            id: titleText
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, parent.width - valueText.width - 5))
            text: root.title
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Appearance.titleFont
            color: Appearance.textSecondary
        }
        Text {
            id: valueText
            objectName: "blockValue"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width / 2)
            text: root.value
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Appearance.monospaceFont
            color: root.valueInk
        }
    }
    Item {
        id: holder
        Layout.fillWidth: true
        implicitHeight: childrenRect.height
    }
    Text {
        Layout.fillWidth: true
        text: root.caption
        wrapMode: Text.WordWrap
        font: Appearance.captionFont
        color: root.valueInk
    }
}
