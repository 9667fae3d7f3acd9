import QtQuick
import Halcyonite.Gizmos

// One potted plant as the desktop garden draws it, in a transparent web
// page over whatever lies behind. The page loads again only when what it
// shows changes (GardenPlantPreviewItem), so a redraw never restarts its
// animations. It takes no input: the items above it do.
//
//     GardenPlantPreview { plant: "mochi"; vaseColor: "#F2C9A0"
//                          breezePower: garden.breezePower; leafGrowthScale: 1.0
//                          renderMode: GardenPlantPreviewItem.Board
//                          animationsEnabled: !garden.suppressPlantAnimations }
Item {
    id: root

    property string plant: "corgi"
    property color vaseColor: "white"
    property real breezePower: 1.6
    property real leafGrowthScale: 1.0
    property int renderMode: GardenPlantPreviewItem.Board
    property bool animationsEnabled: true
    readonly property alias page: pageItem

    implicitWidth: 100
    implicitHeight: 120

    Accessible.role: Accessible.Graphic
    // The name the catalogue shows, never the stored value.
    Accessible.name: pageItem.plantName

    GardenPlantPreviewItem {
        id: pageItem
        objectName: "plantPage"
        anchors.fill: parent
        plant: root.plant
        vaseColor: root.vaseColor
        breezePower: root.breezePower
        leafGrowthScale: root.leafGrowthScale
        renderMode: root.renderMode
        animationsEnabled: root.animationsEnabled
    }
}
