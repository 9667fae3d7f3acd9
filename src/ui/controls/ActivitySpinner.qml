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
    // Qt Quick keeps a hidden item in the reader's tree: every folder card
    // kept its spinner there, "In progress" with no place on the screen,
    // after its picture came. Hidden, nothing is in progress.
    Accessible.ignored: !root.visible

    implicitWidth: 14
    implicitHeight: 14

    Repeater {
        model: 12
        Rectangle {
            id: spoke
            required property int index
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            x: root.width / 2 - width / 2 // qmllint disable unqualified
            y: 0
            width: Math.max(1.6, root.width / 9) // qmllint disable unqualified
            height: root.height * 0.28 // qmllint disable unqualified
            radius: width / 2
            color: root.color // qmllint disable unqualified
            opacity: 0.2 + 0.8 * spoke.index / 11
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: root.height / 2 // qmllint disable unqualified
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
