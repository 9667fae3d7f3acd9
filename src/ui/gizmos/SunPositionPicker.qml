import QtQuick
import Halcyonite.Controls
import Halcyonite.Gizmos

// A pad on which the sun marker is dragged to a position given as fractions
// of the pad (0 at the left and top). Looks the same in both appearances.
// A press anywhere sets the position; `moved` carries the new fractions.
Item {
    id: root

    property real positionX: 0.5
    property real positionY: 0.5
    signal moved(real positionX, real positionY)

    implicitWidth: 300
    implicitHeight: 140
    activeFocusOnTab: true

    Accessible.role: Accessible.Graphic
    Accessible.name: "Sun position"
    Accessible.focusable: true
    Keys.onLeftPressed: moved(Math.max(0, positionX - 0.01), positionY)
    Keys.onRightPressed: moved(Math.min(1, positionX + 0.01), positionY)
    Keys.onUpPressed: moved(positionX, Math.max(0, positionY - 0.01))
    Keys.onDownPressed: moved(positionX, Math.min(1, positionY + 0.01))

    readonly property point markerPoint: PickerGeometry.sunMarker(positionX, positionY, width, height)

    CornerToCornerGradient {
        anchors.fill: parent
        radius: 12
        startColor: Appearance.sunPadSkyStart
        endColor: Appearance.sunPadSkyEnd
        borderWidth: root.activeFocus ? 2 : 1
        borderColor: root.activeFocus ? Appearance.focusMark : Appearance.sunPadEdge
    }
    // The glow, then the sun.
    Rectangle {
        x: root.markerPoint.x - width / 2; y: root.markerPoint.y - height / 2
        width: 40; height: 40; radius: 20
        color: Appearance.sunGlow
    }
    Rectangle {
        objectName: "sunMarker"
        x: root.markerPoint.x - 10; y: root.markerPoint.y - 10
        width: 20; height: 20; radius: 10
        color: Appearance.sunFill
        border.width: 1
        border.color: Appearance.sunEdge
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function setFrom(x, y) {
            const p = PickerGeometry.sunPosition(x, y, root.width, root.height)
            root.moved(p.x, p.y)
        }
        onPressed: mouse => setFrom(mouse.x, mouse.y)
        onPositionChanged: mouse => setFrom(mouse.x, mouse.y)
    }
}
