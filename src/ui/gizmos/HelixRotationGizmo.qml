import QtQuick
import Halcyonite.Controls
import Halcyonite.Gizmos

// A round dial with a handle that sets one angle in radians (0 to the right,
// positive turning clockwise on screen). A drag must begin on the dial and
// then steers the angle wherever the pointer goes; within 2 points of the
// centre the angle stays. `rotated` carries each new angle. The keys and a
// screen reader turn it as RangeControl says, in whole degrees (5 an arrow,
// 45 a page), and a reader hears the angle in degrees, 0 to 360.
RangeControl {
    id: root

    // The bound angle, radians.
    property real angle: 0
    signal rotated(real angle)

    implicitWidth: 118
    implicitHeight: 118
    current: angle * 180 / Math.PI
    minimum: 0
    maximum: 360
    wraps: true
    stepSize: 5
    pageStep: 45
    accessibleName: "Rotation"
    valueText: WindDirectionKnobGeometry.header(current)
    Accessible.role: Accessible.Dial
    // Degrees past a half turn go back as the negative angle a drag there
    // gives, so the stored angle stays in one turn about 0.
    onMoved: d => rotated((d > 180 ? d - 360 : d) * Math.PI / 180)

    readonly property real side: Math.min(width, height)
    readonly property point handle: PickerGeometry.gizmoHandle(angle, width, height)
    readonly property color armColor: Appearance.rotationArm

    Rectangle {
        anchors.centerIn: parent
        width: root.side; height: root.side; radius: root.side / 2
        color: Appearance.wellFill
        border.width: root.activeFocus ? 2 : 1.2
        border.color: root.activeFocus ? Appearance.focusMark : Appearance.guideLine
    }
    Rectangle {
        anchors.centerIn: parent
        width: root.side * 0.68 + 10; height: width; radius: width / 2
        color: "transparent"
        border.width: 10
        border.color: Appearance.controlEdge
    }
    // The arm from the centre to the handle.
    Rectangle {
        x: root.width / 2
        y: root.height / 2 - 1
        width: 0.34 * root.side
        height: 2
        radius: 1
        color: Appearance.rotationArmLine
        transformOrigin: Item.Left
        rotation: root.angle * 180 / Math.PI
    }
    Rectangle {
        x: root.handle.x - 13; y: root.handle.y - 13
        width: 26; height: 26; radius: 13
        color: Appearance.rotationHandleHalo
    }
    Rectangle {
        objectName: "gizmoKnob"
        x: root.handle.x - 8; y: root.handle.y - 8
        width: 16; height: 16; radius: 8
        color: root.armColor
        border.width: 1
        border.color: Appearance.rotationHandleEdge
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function steer(mouse) {
            const a = PickerGeometry.gizmoAngle(mouse.x, mouse.y, root.width, root.height)
            if (a !== undefined)
                root.rotated(a)
        }
        onPressed: mouse => {
            // Only the dial itself starts a drag.
            const dx = mouse.x - width / 2, dy = mouse.y - height / 2
            if (Math.sqrt(dx * dx + dy * dy) > root.side / 2) {
                mouse.accepted = false
                return
            }
            steer(mouse)
        }
        onPositionChanged: mouse => steer(mouse)
    }
}
