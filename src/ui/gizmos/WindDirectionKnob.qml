import QtQuick
import QtQuick.Shapes
import Halcyonite.Controls
import Halcyonite.Gizmos

// A round dial for an angle in degrees: 0 points right, angles grow
// clockwise. A press anywhere inside the circle (not in the square's corners)
// and a drag turn the needle to the pointer's direction; every step is sent
// with `moved` for the caller to store. The keys and a screen reader turn it
// as RangeControl says: an arrow 1 degree, a page or a Shift arrow 15, and a
// reader hears the angle 0 to 360. Any angle shows normalised (see
// WindDirectionKnobGeometry).
//
//     WindDirectionKnob { knobSize: 116; degrees: store.windDirection
//                         onMoved: d => store.windDirection = d }
Column {
    id: root

    property string label
    property real degrees
    property string infoText
    property bool showHeader: false
    property real knobSize: 116
    readonly property bool dragging: dialArea.pressed
    signal moved(real degrees)

    spacing: 10
    width: Math.max(knobSize, implicitWidth)

    readonly property real side: knobSize
    readonly property point tip: WindDirectionKnobGeometry.tip(degrees, side)

    // The needle's gradient runs across the whole dial, left to right.
    function needleColour(t) {
        return Appearance.mix(Appearance.windNeedleStart, Appearance.windNeedleEnd, t)
    }

    Row {
        visible: root.showHeader
        width: root.width
        Text {
            id: headerLabel
            text: root.label
            textFormat: Text.PlainText
            font: Appearance.titleFont
            color: Appearance.knobValueText
        }
        Item { width: root.width - headerLabel.width - headerValue.width; height: 1 }
        Text {
            id: headerValue
            objectName: "headerValue"
            text: WindDirectionKnobGeometry.header(root.degrees)
            font.family: Appearance.monospaceFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Appearance.pickerValueText
        }
    }

    RangeControl {
        id: dial
        objectName: "dial"
        width: root.side
        height: root.side
        anchors.horizontalCenter: parent.horizontalCenter
        scale: root.dragging ? 1.02 : 1.0
        Behavior on scale { NumberAnimation { duration: 140; easing.type: Easing.OutQuad } }
        current: root.degrees
        minimum: 0
        maximum: 360
        wraps: true
        stepSize: 1
        pageStep: 15
        accessibleName: root.label !== "" ? root.label : "Direction"
        onMoved: d => root.moved(d)

        Accessible.role: Accessible.Dial
        valueText: WindDirectionKnobGeometry.header(root.degrees)

        // The face.
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: 1
                strokeColor: Appearance.guideLine
                fillGradient: RadialGradient {
                    centerX: root.side / 2; centerY: root.side / 2; centerRadius: root.side * 0.6
                    focalX: root.side / 2; focalY: root.side / 2; focalRadius: 1
                    GradientStop { position: 0.0; color: Appearance.knobFace }
                    GradientStop { position: 0.5; color: Appearance.wellFill }
                    GradientStop { position: 1.0; color: Appearance.knobRim }
                }
                PathAngleArc {
                    centerX: root.side / 2; centerY: root.side / 2
                    radiusX: root.side / 2 - 0.5; radiusY: root.side / 2 - 0.5
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
        // The ring.
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: 10
                capStyle: ShapePath.FlatCap
                strokeColor: Appearance.controlEdge
                fillColor: "transparent"
                PathAngleArc {
                    centerX: root.side / 2; centerY: root.side / 2
                    radiusX: root.side * 0.34; radiusY: root.side * 0.34
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
        // The needle, from the centre to the tip.
        Item {
            anchors.fill: parent
            layer.enabled: true
            layer.effect: ShadowEffect {
                color: Appearance.windNeedleGlow
                radius: 4
                samples: 9
                verticalOffset: 1
            }
            Rectangle {
                objectName: "needle"
                readonly property real length: root.side * 0.36
                x: root.side / 2 - 1.5
                y: root.side / 2 - 1.5
                width: length + 3
                height: 3
                radius: 1.5
                // The round cap's centre is the dial's centre; the bar turns
                // about it.
                transform: Rotation { origin.x: 1.5; origin.y: 1.5; angle: WindDirectionKnobGeometry.normalized(root.degrees) }
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: root.needleColour(0.5) }
                    GradientStop { position: 1.0; color: root.needleColour(root.tip.x / root.side) }
                }
            }
        }
        // The pivot.
        Rectangle {
            width: 8; height: 8; radius: 4
            x: root.side / 2 - 4; y: root.side / 2 - 4
            color: Appearance.knobPointer
        }
        // The handle at the tip.
        Item {
            objectName: "handle"
            width: 22; height: 22
            x: root.tip.x - 11
            y: root.tip.y - 11
            layer.enabled: true
            layer.effect: ShadowEffect {
                color: Appearance.windHandleShadow
                radius: 5
                samples: 11
                verticalOffset: 2
            }
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeWidth: 1
                    strokeColor: Appearance.knobRing
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0; x2: 22; y2: 22
                        GradientStop { position: 0.0; color: Appearance.windHandleLight }
                        GradientStop { position: 1.0; color: Appearance.windHandleShade }
                    }
                    PathAngleArc { centerX: 11; centerY: 11; radiusX: 10.5; radiusY: 10.5; startAngle: 0; sweepAngle: 360 }
                }
            }
        }
        Rectangle {
            visible: dial.activeFocus
            anchors.fill: parent
            anchors.margins: -2
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Appearance.focusMark
        }

        MouseArea {
            id: dialArea
            anchors.fill: parent
            preventStealing: true
            function turnTo(x, y) {
                const a = WindDirectionKnobGeometry.angle(x, y, root.side)
                if (a !== undefined)
                    root.moved(a)
            }
            onPressed: mouse => {
                // The corners of the square are not the dial.
                if (!WindDirectionKnobGeometry.inside(mouse.x, mouse.y, root.side)) {
                    mouse.accepted = false
                    return
                }
                dial.forceActiveFocus()
                turnTo(mouse.x, mouse.y)
            }
            onPositionChanged: mouse => turnTo(mouse.x, mouse.y)
        }
    }

    Text {
        visible: root.infoText !== ""
        width: root.width
        wrapMode: Text.Wrap
        text: root.infoText
        textFormat: Text.PlainText
        font: Appearance.captionPlainFont
        color: Appearance.knobCardinalText
    }
}
