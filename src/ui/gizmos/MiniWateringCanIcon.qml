import QtQuick
import QtQuick.Shapes
import Halcyonite.Controls

// The garden panel's small animated watering can: three dashed streams of
// water flow from the spout while the can rocks between -20 and -28
// degrees. A fixed drawing on a transparent background, in a 120 by 120
// box whose left edge is at x = -10, fitted and centred in the item.
//
// Qt counts a dash pattern and its offset in stroke widths, so the
// streams' 4-on 12-off pattern and its 16-point run are divided by their
// width, 3.
Item {
    id: root

    implicitWidth: 24
    implicitHeight: 24
    Accessible.role: Accessible.Graphic
    Accessible.name: "Watering can"

    readonly property real streamWidth: 3
    property real streamOffset
    property real canAngle: -20

    // Smooth edges: the drawing is rendered four times over each pixel.
    layer.enabled: true
    layer.samples: 4

    NumberAnimation on streamOffset {
        from: 0
        to: -16 / root.streamWidth
        duration: 300
        loops: Animation.Infinite
    }

    // Qt 6.4's lint takes a starting value beside an animation for a binding.
    SequentialAnimation on canAngle { // qmllint disable property
        loops: Animation.Infinite
        NumberAnimation { from: -20; to: -28; duration: 1200; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        NumberAnimation { from: -28; to: -20; duration: 1200; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    // Every part of the drawing has round joins and caps.
    component Part: ShapePath {
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
    }
    // A stream of water: 4 points of water, 12 of air. Its user binds the
    // running offset (inline components do not see this file's ids).
    component Stream: Part {
        fillColor: "transparent"
        strokeColor: "#8bd2ec"
        strokeWidth: 3
        strokeStyle: ShapePath.DashLine
        dashPattern: [4 / strokeWidth, 12 / strokeWidth]
    }

    Item {
        id: box

        readonly property real fit: Math.min(root.width, root.height) / 120
        width: 120
        height: 120
        x: (root.width - width * fit) / 2
        y: (root.height - height * fit) / 2
        scale: fit
        transformOrigin: Item.TopLeft

        // Drawing coordinates: the box starts at x = -10.
        Item {
            x: 10
            width: 120
            height: 120

            Shape {
                anchors.fill: parent
                Stream { dashOffset: root.streamOffset; PathSvg { path: "M 16 49 Q 5 80 10 120" } }
                Stream { dashOffset: root.streamOffset; PathSvg { path: "M 14 52 Q -5 80 0 120" } }
                Stream { dashOffset: root.streamOffset; PathSvg { path: "M 18 52 Q 10 80 15 120" } }
            }

            // The can, drawn over the streams, rocking about (60, 60).
            Shape {
                anchors.fill: parent
                transform: Rotation { origin.x: 60; origin.y: 60; angle: root.canAngle }

                // Handle
                Part {
                    fillColor: "transparent"; strokeColor: "#111"; strokeWidth: 5
                    PathSvg { path: "M 85 35 C 115 35 115 70 85 65" }
                }
                // Spout
                Part {
                    fillColor: "#f29b9b"; strokeColor: "#111"; strokeWidth: 4
                    PathSvg { path: "M 45 55 L 20 40 L 25 30 L 45 40 Z" }
                }
                // Spout rose: an ellipse of radii 3 and 6 about (22.5, 35),
                // turned 27 degrees.
                Part {
                    fillColor: "#666"; strokeColor: "#111"; strokeWidth: 4
                    PathSvg { path: "M 19.827 33.638 A 3 6 27 1 0 25.173 36.362 A 3 6 27 1 0 19.827 33.638 Z" }
                }
                // Body
                Part {
                    fillColor: "#f29b9b"; strokeColor: "#111"; strokeWidth: 4
                    PathSvg { path: "M 35 25 L 35 75 C 35 88 85 88 85 75 L 85 25 Z" }
                }
                // Rim
                Part {
                    fillColor: "#f8a3a3"; strokeColor: "#111"; strokeWidth: 4
                    PathSvg { path: "M 35 25 A 25 9 0 1 0 85 25 A 25 9 0 1 0 35 25 Z" }
                }
                // Eyes
                Part {
                    fillColor: "#111"; strokeWidth: -1
                    PathSvg { path: "M 49.5 50 A 2.5 2.5 0 1 0 54.5 50 A 2.5 2.5 0 1 0 49.5 50 Z M 65.5 50 A 2.5 2.5 0 1 0 70.5 50 A 2.5 2.5 0 1 0 65.5 50 Z" }
                }
                // Eye highlights
                Part {
                    fillColor: "#fff"; strokeWidth: -1
                    PathSvg { path: "M 50.2 49.2 A 1 1 0 1 0 52.2 49.2 A 1 1 0 1 0 50.2 49.2 Z M 66.2 49.2 A 1 1 0 1 0 68.2 49.2 A 1 1 0 1 0 66.2 49.2 Z" }
                }
                // Smile
                Part {
                    fillColor: "transparent"; strokeColor: "#111"; strokeWidth: 3
                    PathSvg { path: "M 57 53 Q 60 57 63 53" }
                }
                // Cheeks, at half opacity
                Part {
                    fillColor: Appearance.wateringCanCheeks; strokeWidth: -1
                    PathSvg { path: "M 42.5 53 A 3.5 3.5 0 1 0 49.5 53 A 3.5 3.5 0 1 0 42.5 53 Z M 70.5 53 A 3.5 3.5 0 1 0 77.5 53 A 3.5 3.5 0 1 0 70.5 53 Z" }
                }
            }
        }
    }
}
