import QtQuick
import Halcyonite.Controls

// A narrow vertical fader: a rounded track, an accent fill rising from the
// bottom and a small bar at the fill's top. A press or drag anywhere on it
// sets the value from the pointer's height, and every step is sent with
// `moved` for the caller to store; the keys and a screen reader move it as
// RangeControl says (an arrow 1 % of the range). Every rule of the drawing
// is VerticalIntensityGeometry's.
//
//     VerticalIntensityControl { width: 44; height: 120; minimum: 0; maximum: 3
//                                current: store.windSpeed; onMoved: v => store.windSpeed = v }
RangeControl {
    id: root

    property color accent: Appearance.effectAccent
    readonly property bool dragging: area.pressed

    implicitWidth: 44
    implicitHeight: 120
    accessibleName: "Intensity"
    scale: dragging ? 1.02 : 1.0
    Behavior on scale { NumberAnimation { duration: 140; easing.type: Easing.OutQuad } }

    readonly property real cornerRadius: 0.45 * width

    // The track.
    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Appearance.focusMark : Appearance.separator
        gradient: Gradient {
            GradientStop { position: 0.0; color: Appearance.controlSurface }
            GradientStop { position: 1.0; color: Appearance.wellFill }
        }
    }
    // The fill, never shorter than its stub.
    Rectangle {
        objectName: "fill"
        x: 4
        width: root.width - 8
        height: VerticalIntensityGeometry.fill(root.current, root.minimum, root.maximum, root.height)
        y: root.height - 4 - height
        radius: Math.min(root.cornerRadius, width / 2)
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.alpha(root.accent, 0.84) }
            GradientStop { position: 1.0; color: Qt.alpha(root.accent, 0.24) }
        }
    }
    // The knob.
    Rectangle {
        objectName: "knob"
        readonly property real centreY: VerticalIntensityGeometry.knobY(root.current, root.minimum, root.maximum, root.height)
        width: 0.58 * root.width
        height: 5
        radius: 2.5
        x: (root.width - width) / 2
        y: centreY - height / 2
        color: Appearance.intensityThumb
        layer.enabled: true
        layer.effect: ShadowEffect {
            color: Appearance.thumbShadow
            radius: 3
            samples: 7
            verticalOffset: 1
        }
    }

    // The whole rectangle reacts, empty track included.
    MouseArea {
        id: area
        anchors.fill: parent
        preventStealing: true
        function setFrom(y) { root.moved(VerticalIntensityGeometry.valueAt(y, root.minimum, root.maximum, root.height)) }
        onPressed: mouse => {
            root.forceActiveFocus()
            setFrom(mouse.y)
        }
        onPositionChanged: mouse => setFrom(mouse.y)
    }
}
