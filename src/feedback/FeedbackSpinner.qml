import QtQuick

// A small indeterminate spinner: twelve spokes fading round a circle.
Item {
    id: root

    property color color: "black"
    property bool running: true

    implicitWidth: 14
    implicitHeight: 14

    Repeater {
        model: 12
        Rectangle {
            x: root.width / 2 - width / 2
            y: 0
            width: 1.6
            height: root.height * 0.28
            radius: width / 2
            color: root.color
            opacity: 0.2 + 0.8 * index / 11
            transform: Rotation {
                origin.x: width / 2
                origin.y: root.height / 2
                angle: index * 30
            }
        }
    }
    RotationAnimator on rotation {
        running: root.running && root.visible
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
