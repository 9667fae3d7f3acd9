import QtQuick
import Halcyonite.Controls

// A horizontal and a vertical 1-point line through the centre, spanning the
// parent; the helix pad and the garden board share it. Takes no clicks.
Item {
    id: root
    property color color: Appearance.centreGuideLine
    anchors.fill: parent
    enabled: false

    Rectangle { x: 0; y: Math.round(root.height / 2) - 0.5; width: root.width; height: 1; color: root.color }
    Rectangle { x: Math.round(root.width / 2) - 0.5; y: 0; width: 1; height: root.height; color: root.color }
}
