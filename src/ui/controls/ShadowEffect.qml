import QtQuick

// A soft shadow of the source's silhouette, drawn behind the source: its
// alpha blurred (Gaussian, `radius` pixels with `samples` texels read
// across), tinted with `color`, offset, and grown by `spread`. As an item's
// layer effect it draws the item over its shadow; with any item as `source`
// it draws a copy of that item over its glow. The border around the source
// is taken as transparent, so the shadow reaches past the item by the
// radius.
//
// The two blur passes run shaders baked with the application: the
// graphical effects module these shadows used before compiles its blur
// from text at run time, and with it loads Qt's shader compiler, whose
// static data (7 MB) stays in memory for as long as the wallpaper runs, the
// main window long closed.
Item {
    id: root

    property var source
    property int samples: 9
    property real radius: Math.floor(samples / 2)
    property color color: "black"
    property real horizontalOffset: 0
    property real verticalOffset: 0
    // 0 a soft edge, 1 a hard one.
    property real spread: 0

    // In device pixels, as the blur runs.
    readonly property real blurRadius: radius * Screen.devicePixelRatio
    readonly property int kernelRadius: Math.max(1, Math.floor(samples * Screen.devicePixelRatio / 2))
    readonly property int paddedWidth: width + 2 * blurRadius
    readonly property int paddedHeight: height + 2 * blurRadius

    // The source with a transparent border as wide as the blur across. A
    // layer's effect is given the layer's own texture, which has no border:
    // the item it draws is taken again with one.
    ShaderEffectSource {
        id: padded
        sourceItem: root.source instanceof ShaderEffectSource ? root.source.sourceItem : root.source
        sourceRect: Qt.rect(-root.blurRadius, 0, root.paddedWidth, root.height)
        smooth: true
        visible: false
    }
    ShaderEffect {
        id: across
        width: root.paddedWidth
        height: root.height
        visible: false
        blending: false
        layer.enabled: true
        layer.smooth: true
        // Transparent rows above and below for the pass down.
        layer.sourceRect: Qt.rect(0, -root.blurRadius, width, root.paddedHeight)
        property var source: padded
        property vector2d dirstep: Qt.vector2d(1 / (root.paddedWidth * Screen.devicePixelRatio), 0)
        property real spread: root.blurRadius / root.kernelRadius
        property real kernelRadius: root.kernelRadius
        property real deviation: Math.max(0.00001, (root.blurRadius + 1) / 3.3333)
        property real thickness: Math.max(0, Math.min(0.98, 1 - root.spread * 0.98))
        property color color: "white"
        fragmentShader: "qrc:/halcyonite/shaders/shadow_blur.frag.qsb"
    }
    ShaderEffect {
        x: Math.round(root.horizontalOffset) - root.blurRadius
        y: Math.round(root.verticalOffset) - root.blurRadius
        width: root.paddedWidth
        height: root.paddedHeight
        property var source: across
        property vector2d dirstep: Qt.vector2d(0, 1 / (root.paddedHeight * Screen.devicePixelRatio))
        property real spread: across.spread
        property real kernelRadius: across.kernelRadius
        property real deviation: across.deviation
        property real thickness: across.thickness
        property color color: root.color
        fragmentShader: "qrc:/halcyonite/shaders/shadow_blur.frag.qsb"
    }
    // The source over its shadow.
    ShaderEffect {
        x: -root.blurRadius
        width: root.paddedWidth
        height: root.height
        property var source: padded
    }
}
