import QtQuick

// A rectangle filled from its top-left corner to its bottom-right one along
// the diagonal: the colour is even along lines across it. Unlike
// CornerToCornerGradient (an even mix of the two axes' gradients), on a card
// wider than tall the colour changes mostly across. The colours are read
// from a ramp that Qt Quick draws (a vertical gradient), by shaders baked
// with the application (see ShadowEffect for why not the graphical effects
// module's).
Item {
    id: root

    property color startColor
    property color endColor

    ShaderEffectSource {
        id: ramp
        sourceItem: Rectangle {
            width: 16
            height: 256
            smooth: true
            gradient: Gradient {
                GradientStop { position: 0; color: root.startColor }
                GradientStop { position: 1; color: root.endColor }
            }
        }
        smooth: true
        hideSource: true
        visible: false
    }
    ShaderEffect {
        readonly property real angle: Math.atan2(root.width, root.height)

        anchors.fill: parent
        property var source: ramp
        property point matrixData: Qt.point(Math.sin(angle), Math.cos(angle))
        property real l: 1 / Math.SQRT2
        vertexShader: "qrc:/halcyonite/shaders/diagonal_gradient.vert.qsb"
        fragmentShader: "qrc:/halcyonite/shaders/diagonal_gradient.frag.qsb"
    }
}
