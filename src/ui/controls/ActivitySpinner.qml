pragma ComponentBehavior: Bound
import QtQuick
import Halcyonite.Controls

// A small indeterminate spinner: twelve spokes fading round a circle, in the
// appearance's ink unless told otherwise. Sized by its user; the spokes
// scale with it, so it reads at every size (the stock busy indicator shrinks
// to a dot at the 14 to 18 points our buttons leave it).
Item {
    id: root

    property color color: Appearance.descriptionText
    property bool running: true

    Accessible.role: Accessible.Animation
    Accessible.name: "In progress"

    implicitWidth: 14
    implicitHeight: 14

    Repeater {
        model: 12
        Rectangle {
            id: spoke
            required property int index
            x: root.width / 2 - width / 2
            y: 0
            width: Math.max(1.6, root.width / 9)
            height: root.height * 0.28
            radius: width / 2
            color: root.color
            opacity: 0.2 + 0.8 * spoke.index / 11
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: root.height / 2
                angle: spoke.index * 30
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
