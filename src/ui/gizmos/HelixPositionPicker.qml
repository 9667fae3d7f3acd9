import QtQuick
import Halcyonite.Controls
import Halcyonite.Gizmos

// The helix pad: one marker per helix instance of the store; dragging a
// marker selects that helix and moves it. Only the markers take clicks.
//
//     HelixPositionPicker { store: settingsStore; height: 116 }
Item {
    id: root

    property alias store: markers.store
    // The panel's selection and list rules (a HelixListBinding); none: the
    // store's record.
    property alias binding: markers.binding
    property alias minPosition: markers.minPosition
    property alias maxPosition: markers.maxPosition
    readonly property alias model: markers

    implicitWidth: 300
    implicitHeight: 116

    Accessible.role: Accessible.Grouping
    Accessible.name: "Helix positions"

    HelixPositionPickerModel {
        id: markers
        width: root.width
        height: root.height
    }

    CornerToCornerGradient {
        anchors.fill: parent
        radius: 12
        startColor: Appearance.padGradientStart
        endColor: Appearance.padGradientEnd
        borderColor: Appearance.guideLine
    }
    CenterGuideLines {}
    DashedBorder {}

    Repeater {
        model: markers
        // Lines marked unqualified read ids outside this component. Qt 6.4's
        // lint follows such reads only into components bound to their file,
        // and binding them crashed Qt 6.4 in the animations of a closed view.
        delegate: Item {
            id: marker
            required property int index
            required property real markerX
            required property real markerY
            required property bool selected
            objectName: "helixMarker" + index
            readonly property real diameter: selected ? 20 : 16
            x: markerX - diameter / 2
            y: markerY - diameter / 2
            width: diameter
            height: diameter
            z: index
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Helix " + (index + 1)
            Keys.onLeftPressed: nudge(-1, 0)
            Keys.onRightPressed: nudge(1, 0)
            Keys.onUpPressed: nudge(0, -1)
            Keys.onDownPressed: nudge(0, 1)
            function nudge(dx, dy) {
                markers.drag(index, markerX + dx * root.width / 100, markerY + dy * root.height / 100) // qmllint disable unqualified
                markers.endDrag(index)
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: marker.selected ? Appearance.chosenHelixMarker
                                       : Appearance.padMarker
                border.width: marker.activeFocus ? 2 : 1.2
                border.color: marker.activeFocus ? Appearance.focusMark
                            : marker.selected ? Appearance.chosenHelixMarkerEdge
                                              : Appearance.padMarkerEdge
            }
            SymbolIcon {
                anchors.centerIn: parent
                width: parent.width; height: parent.height
                name: "circle.hexagonpath.fill"
                size: marker.selected ? 10 : 8
                color: Appearance.helixMarkerGlyph
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                function dragTo(mouse) {
                    const p = mapToItem(root, mouse.x, mouse.y) // qmllint disable unqualified
                    markers.drag(marker.index, p.x, p.y)
                }
                onPressed: mouse => dragTo(mouse)
                onPositionChanged: mouse => dragTo(mouse)
                onReleased: markers.endDrag(marker.index) // qmllint disable unqualified
            }
        }
    }
}
