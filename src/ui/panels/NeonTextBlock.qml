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

    RowLayout {
        Layout.fillWidth: true
        Text {
            text: root.title
            font: Appearance.titleFont
            color: Appearance.textSecondary
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "blockValue"
            Layout.maximumWidth: root.width / 2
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
