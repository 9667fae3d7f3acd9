import QtQuick

// The keyboard's mark on a control: two rings just outside its edge, the
// outer one in the window's ink (black on light, white on dark) and a thin
// one of the opposite colour between it and the control. Every colour
// contrasts with black or with white, so one of the two rings stands out
// from any fill (the red and green buttons as the plain ones) and the outer
// one from the window around it.
//
//     Rectangle { radius: 8; FocusRing { shown: parent.activeFocus } }
Item {
    id: ring
    // The control ringed; its radius is followed where it has one.
    property Item target: parent
    property bool shown: target ? target.activeFocus : false
    // Any item can be ringed, so its radius is looked for, not declared.
    property real targetRadius: target && target.radius !== undefined ? target.radius : 0 // qmllint disable type

    anchors.fill: target
    anchors.margins: -3
    visible: shown
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: ring.targetRadius + 3
        color: "transparent"
        border.width: 2
        border.color: Appearance.dark ? "white" : "black"
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: ring.targetRadius + 1
        color: "transparent"
        border.width: 1
        border.color: Appearance.dark ? "black" : "white"
    }
}
