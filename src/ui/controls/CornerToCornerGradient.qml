import QtQuick

// A rounded rectangle filled from its top-left corner to its bottom-right
// corner, and outlined. Qt 6.4's Rectangle runs a gradient along one axis
// only; an even mix of a top-to-bottom and a left-to-right gradient between
// the same two colours is the corner-to-corner one exactly (the colour at
// (x, y) is the gradient's at (x / w + y / h) / 2), so two layers make it.
Item {
    id: root

    property color startColor
    property color endColor
    property real radius: 12
    property color borderColor: "transparent"
    property real borderWidth: 1

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        gradient: Gradient {
            GradientStop { position: 0; color: root.startColor }
            GradientStop { position: 1; color: root.endColor }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        opacity: 0.5
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.startColor }
            GradientStop { position: 1; color: root.endColor }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.borderWidth
        border.color: root.borderColor
    }
}
