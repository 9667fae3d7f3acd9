pragma ComponentBehavior: Bound
import QtQuick
import Halcyonite.Gizmos

// The watering can in its colour, pouring, in a transparent web page. The
// page loads again only when the colour's text changes
// (GardenWateringCanPreviewItem). It takes no input.
//
//     GardenWateringCanPreview { canColor: Qt.rgba(can.colorR, can.colorG, can.colorB, 1) }
Item {
    id: root

    property color canColor: Qt.rgba(0.949, 0.6078, 0.6078, 1)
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
