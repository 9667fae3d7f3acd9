import QtQuick
import Halcyonite.Controls

// A dashed rounded border just inside its parent: by default 1 point, 4 on
// and 5 off, as the helix pad and the garden board draw it; the garden
// board's watering box uses 2 points, 5 on and 4 off. Takes no clicks.
Canvas {
    id: root
    property color stroke: Appearance.controlEdge
    property real radius: 12
    property real lineWidth: 1
    // On and off lengths in points.
    property var dash: [4, 5]
    anchors.fill: parent
    enabled: false
    onStrokeChanged: requestPaint()
    onLineWidthChanged: requestPaint()
    onDashChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = stroke
        ctx.lineWidth = lineWidth
        // The canvas measures dashes in line widths, as a pen does.
        ctx.setLineDash(dash.map(length => length / lineWidth))
        ctx.beginPath()
        const inset = lineWidth / 2
        ctx.roundedRect(inset, inset, width - lineWidth, height - lineWidth, radius, radius)
        ctx.stroke()
    }
}
