import QtQuick
import Halcyonite.Controls
import Halcyonite.Gizmos

// The watering can in its colour, pouring, in a transparent web page. The
// page loads again only when the colour's text changes
// (GardenWateringCanPreviewItem). It takes no input.
//
//     GardenWateringCanPreview { canColor: can.item.color }
Item {
    id: root

    property color canColor: Appearance.wateringCan
    readonly property alias page: pageItem

    implicitWidth: 120
    implicitHeight: 120

    Accessible.role: Accessible.Graphic
    Accessible.name: "Watering can"

    GardenWateringCanPreviewItem {
        id: pageItem
        objectName: "canPage"
        anchors.fill: parent
        canColor: root.canColor
    }
}
