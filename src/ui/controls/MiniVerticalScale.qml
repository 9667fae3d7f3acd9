import QtQuick
import Halcyonite.Controls

// The small vertical gauge of a slider row: a track with end ticks, an accent
// fill from the bottom to the value, a marker at the value and the bounds
// printed beside it. A press or a drag anywhere on it sets the value from the
// pointer's height (see VerticalScaleGeometry); the keys and a screen reader
// move it as RangeControl says.
RangeControl {
    id: root

    property string format: "%.2f"
    property color accent: "#61c7f7"
    property string label

    implicitWidth: 72
    implicitHeight: 88
    accessibleName: label !== "" ? label + " scale" : "Scale"

    readonly property real trackHeight: Math.max(1, height)
    readonly property real markerY: VerticalScaleGeometry.markerY(current, minimum, maximum, height)

    Row {
        spacing: 6
        height: root.height

        Item {
            id: track
            width: 22
            height: root.trackHeight
            // The track line and the value segment, drawn as thin bars
            // centred on their lines.
            readonly property var trackLine: MiniVerticalScaleLines.track(root.height)
            readonly property var valueLine: MiniVerticalScaleLines.valueSegment(root.current, root.minimum, root.maximum, root.height)
            Rectangle {
                x: track.trackLine.from.x - 0.5; y: track.trackLine.from.y
                width: 1; height: track.trackLine.to.y - track.trackLine.from.y
                color: Appearance.scaleTick
            }
            Rectangle {
                x: track.valueLine.from.x - 0.7; y: track.valueLine.from.y
                width: 1.4; height: track.valueLine.to.y - track.valueLine.from.y
                color: Qt.alpha(root.accent, 0.75)
            }
            // The end ticks.
            Rectangle { x: 5; y: -0.5; width: 10; height: 1; color: Appearance.disabledGlyph }
            Rectangle { x: 5; y: root.trackHeight - 0.5; width: 10; height: 1; color: Appearance.disabledGlyph }
            // The marker.
            Rectangle {
                objectName: "scaleMarker"
                x: 10 - width / 2; y: root.markerY - height / 2; width: 11; height: 4; radius: 2
                color: Appearance.intensityThumb
            }
            Rectangle {
                objectName: "focusMark"
                visible: root.activeFocus
                anchors.fill: parent; anchors.margins: -2
                color: "transparent"; radius: 4; border.width: 2; border.color: Appearance.focusMark
            }
        }
        Item {
            width: root.width - track.width - 6
            height: root.height
            Text {
                objectName: "upperLabel"
                text: VerticalScaleGeometry.formatted(root.format, root.maximum)
                font: Appearance.monospaceSmallFont
                color: Appearance.textSecondary
            }
            Text {
                objectName: "lowerLabel"
                anchors.bottom: parent.bottom
                text: VerticalScaleGeometry.formatted(root.format, root.minimum)
                font: Appearance.monospaceSmallFont
                color: Appearance.textSecondary
            }
        }
    }

    // The whole rectangle is the hit area, labels included.
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function setFrom(y) { root.moved(VerticalScaleGeometry.valueAt(y, root.minimum, root.maximum, root.height)) }
        onPressed: mouse => setFrom(mouse.y)
        onPositionChanged: mouse => setFrom(mouse.y)
    }
}
