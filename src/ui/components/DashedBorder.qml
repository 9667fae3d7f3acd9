import QtQuick
import Halcyonite.Components

// A dashed rounded border just inside its parent (4 on, 5 off), as the helix
// pad and the garden board draw it. Takes no clicks.
Canvas {
    id: root
    property color stroke: Appearance.ink(0.05, 0.08)
    property real radius: 12
    anchors.fill: parent
    enabled: false
    onStrokeChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = stroke
        ctx.lineWidth = 1
        ctx.setLineDash([4, 5])
        ctx.beginPath()
        ctx.roundedRect(0.5, 0.5, width - 1, height - 1, radius, radius)
        ctx.stroke()
    }
}
