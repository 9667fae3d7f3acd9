import QtQuick
import Halcyonite.Controls
import Halcyonite.Gizmos

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// The garden board: the desktop in miniature with every plant and the
// watering can at their stored places. Clicks select (stacked plants step
// down), drags move (plants from 2 pt, the can from 1 pt), the handles
// resize, "minus" deletes a plant or hides the can, and the plant under the
// can grows on a 0.05 s clock. All rules are GardenBoardModel's.
//
//     GardenBoardPicker { store: settings; height: GardenBoard.height(...)
//                         isWateringCanSelected: panel.canSelected
//                         selectWateringCanRequestID: panel.canRequest }
Item {
    id: root

    property alias store: board.store
    property alias isWateringCanSelected: board.isWateringCanSelected
    property alias selectWateringCanRequestID: board.selectWateringCanRequestID
    // Keeps model.boardHeight as it is while true (see GardenBoardModel).
    property alias heightHeld: board.heightHeld
    readonly property alias model: board

    implicitWidth: 420
    implicitHeight: 220
    clip: true

    Accessible.role: Accessible.Grouping
    Accessible.name: "Garden board"

    GardenBoardModel {
        id: board
        viewSize: Qt.size(root.width, root.height)
    }
    Timer {
        interval: 50
        repeat: true
        running: root.visible && board.store !== null
        onTriggered: board.advanceWateringGrowth()
    }
    Component.onCompleted: board.boardAppeared()
    Component.onDestruction: board.flushWatering()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Appearance.wellFill
        border.width: 1
        border.color: Appearance.guideLine
    }
    CenterGuideLines {}
    DashedBorder {}

    // Clicks on empty board space (items take their own clicks first and
    // hand taps back to the board's hit test).
    MouseArea {
        anchors.fill: parent
        onClicked: mouse => board.boardTap(mouse.x, mouse.y, 0)
    }

    Repeater {
        model: board.plantCount
        // A plant is a button (Space, Return or Enter selects it, as a tap
        // on its middle does) that the pointer drags; Delete and the arrows
        // remove and move it.
        delegate: Pressable {
            id: plantCell
            required property int index
            readonly property var item: board.revision >= 0 ? board.plantItem(index) : ({})
            readonly property real extra: item.extra || 0
            objectName: "gardenPlant" + index
            // The picture reaches 7/12 of the extra height above the box.
            x: item.x || 0
            y: (item.y || 0) - extra * 7 / 12
            width: item.width || 0
            height: (item.height || 0) + extra
            z: item.z || 0
            text: "Plant " + (index + 1) + " (" + (item.styleName || "") + ")"
            onClicked: board.boardTap(x + width / 2, y + height / 2, 0)
            Keys.onDeletePressed: board.deletePlant(index)
            Keys.onLeftPressed: nudge(-4, 0)
            Keys.onRightPressed: nudge(4, 0)
            Keys.onUpPressed: nudge(0, -4)
            Keys.onDownPressed: nudge(0, 4)
            function nudge(dx, dy) {
                board.plantDragChanged(index, dx, dy)
                board.plantDragEnded(index)
            }

            // The zone box, green while selected; the watering box over it.
            Rectangle {
                y: plantCell.extra * 7 / 12
                width: plantCell.width; height: plantCell.item.height || 0
                radius: 10
                color: plantCell.item.selected ? Appearance.gardenZoneFill : "transparent"
                border.width: plantCell.item.selected ? 2 : 0
                border.color: Appearance.gardenZone
            }
            Rectangle {
                visible: plantCell.item.watered || false
                y: plantCell.extra * 7 / 12
                width: plantCell.width; height: plantCell.item.height || 0
                radius: 10
                color: Appearance.wateredZoneFill
                DashedBorder {
                    radius: 10
                    lineWidth: 2
                    dash: [5, 4]
                    stroke: Appearance.wateredZoneEdge
                }
            }
            // The plant as the desktop draws it, over the zone box and
            // under the gestures.
            GardenPlantPreview {
                anchors.fill: parent
                plant: plantCell.item.style || "corgi"
                vaseColor: plantCell.item.vaseColor || "white"
                breezePower: plantCell.item.breezePower ?? 1.6
                leafGrowthScale: plantCell.item.leafGrowthScale ?? 1.0
                renderMode: GardenPlantPreviewItem.Board
                animationsEnabled: plantCell.item.animationsEnabled !== false
            }

            MouseArea {
                anchors.fill: parent
                preventStealing: true
                property point start
                property bool moved: false
                onPressed: mouse => { start = mapToItem(root, mouse.x, mouse.y); moved = false }
                onPositionChanged: mouse => {
                    const p = mapToItem(root, mouse.x, mouse.y)
                    const dx = p.x - start.x, dy = p.y - start.y
                    if (!moved && Math.hypot(dx, dy) < 2)
                        return
                    moved = true
                    board.plantDragChanged(plantCell.index, dx, dy)
                }
                onReleased: {
                    if (moved)
                        board.plantDragEnded(plantCell.index)
                    else
                        board.boardTap(start.x, start.y, 0)
                }
            }
            Loader {
                active: plantCell.item.selected || false
                y: plantCell.extra * 7 / 12
                width: plantCell.width; height: plantCell.item.height || 0
                sourceComponent: BoardControls {
                    boardArea: root
                    itemName: "plant " + (plantCell.index + 1)
                    onMinusClicked: board.deletePlant(plantCell.index)
                    onResizeChanged: (dx, dy) => board.plantResizeChanged(plantCell.index, dx, dy)
                    onResizeEnded: board.plantResizeEnded(plantCell.index)
                }
            }
        }
    }

    // The can is a button too (selected by Space, Return or Enter) that the
    // pointer drags.
    Pressable {
        id: can
        objectName: "wateringCan"
        readonly property var item: board.revision >= 0 ? board.wateringCanItem() : ({})
        visible: item.visible || false
        x: item.x || 0; y: item.y || 0
        width: item.width || 0; height: item.height || 0
        z: item.z || 0
        text: "Watering can"
        onClicked: board.boardTap(x + width / 2, y + height / 2, 0)

        Rectangle {
            anchors.fill: parent
            visible: can.item.selected || false
            radius: 11
            color: Appearance.gardenZoneFill
            border.width: 2
            border.color: Appearance.gardenZone
        }
        GardenWateringCanPreview {
            anchors.fill: parent
            canColor: can.item.color || "pink"
        }
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            property point start
            property bool moved: false
            onPressed: mouse => { start = mapToItem(root, mouse.x, mouse.y); moved = false }
            onPositionChanged: mouse => {
                const p = mapToItem(root, mouse.x, mouse.y)
                const dx = p.x - start.x, dy = p.y - start.y
                if (!moved && Math.hypot(dx, dy) < 1)
                    return
                moved = true
                board.wateringCanDragChanged(dx, dy)
            }
            onReleased: {
                if (moved)
                    board.wateringCanDragEnded()
                else
                    board.boardTap(start.x, start.y, 0)
            }
        }
        Loader {
            anchors.fill: parent
            active: can.item.selected || false
            sourceComponent: BoardControls {
                boardArea: root
                itemName: "watering can"
                minusInset: 1
                onMinusClicked: board.hideWateringCan()
                onResizeChanged: (dx, dy) => board.wateringCanResizeChanged(dx, dy)
                onResizeEnded: board.wateringCanResizeEnded()
            }
        }
    }
}
