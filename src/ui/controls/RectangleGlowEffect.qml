import QtQuick

// A glow around a rounded rectangle the size of the item: full colour
// inside, fading out over `glowRadius` beyond its edge. Drawn by a shader
// baked with the application (see ShadowEffect for why not the graphical
// effects module's).
Item {
    id: root

    property real glowRadius: 0
    // 0 a soft fade, 1 a hard edge.
    property real spread: 0
    property color color: "white"
    property real cornerRadius: glowRadius

    ShaderEffect {
        readonly property real clampedCornerRadius:
            Math.max(0, Math.min(root.cornerRadius, Math.min(root.width, root.height) / 2 + root.glowRadius))
        readonly property real inverseSpread: 1 - root.spread

        x: (root.width - width) / 2
        y: (root.height - height) / 2
        width: root.width + root.glowRadius * 2 + clampedCornerRadius * 2
        height: root.height + root.glowRadius * 2 + clampedCornerRadius * 2
        property color color: root.color
        property real relativeSizeX: (inverseSpread * inverseSpread * root.glowRadius + clampedCornerRadius * 2) / width
        property real relativeSizeY: relativeSizeX * (width / height)
        property real spread: root.spread / 2
        fragmentShader: "qrc:/halcyonite/shaders/rectangle_glow.frag.qsb"
    }
}
