import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// Frames one group of controls: a header (optional symbol, the title shown in
// capitals, an accessory at the trailing end) above the group's content, on
// a rounded, outlined card. The card takes all the width it is offered.
//
//     SectionCard { title: "Neon Parameters"; accessory: [Button {...}]; SliderRow {...} }
Item {
    id: root

    property string title
    property string icon
    // Items at the trailing end of the header.
    property alias accessory: accessoryRow.data
    // The group's controls, stacked top to bottom.
    default property alias content: body.data
    property alias contentSpacing: body.spacing

    implicitWidth: Math.max(header.implicitWidth, body.implicitWidth) + 2 * Appearance.cardPadding
    implicitHeight: column.implicitHeight + 2 * Appearance.cardPadding

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: Appearance.cardRadius
        color: Appearance.controlSurface
        border.width: 1
        border.color: Appearance.separator
    }

    ColumnLayout {
        id: column
        x: Appearance.cardPadding
        y: Appearance.cardPadding
        width: root.width - 2 * Appearance.cardPadding
        spacing: 16

        RowLayout {
            id: header
            Layout.fillWidth: true
            spacing: 8
            SymbolIcon {
                visible: root.icon !== ""
                name: root.icon
                size: 11
                color: Appearance.footnoteText
            }
            Text {
                objectName: "sectionTitle"
                text: root.title
                font.family: Appearance.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 0.8
                color: Appearance.footnoteText
            }
            Item { Layout.fillWidth: true }
            Row {
                id: accessoryRow
                spacing: 8
            }
        }
        Column {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
