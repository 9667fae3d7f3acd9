import QtQuick

// An item's layer effect that shows the item only where `maskSource` (an
// item, drawn at the layer's size) is opaque: rounded corners on a picture.
// Drawn by a shader baked with the application (see ShadowEffect for why not
// the graphical effects module's).
Item {
    id: root

    property var source
    property Item maskSource

    ShaderEffectSource {
        id: mask
        sourceItem: root.maskSource
        anchors.fill: parent
        visible: false
    }
    ShaderEffect {
        anchors.fill: parent
        property var source: root.source
        property var maskSource: mask
        fragmentShader: "qrc:/halcyonite/shaders/mask.frag.qsb"
    }
}
