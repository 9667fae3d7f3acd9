import QtQuick
import Halcyonite.Controls
import Halcyonite.Panels

// A scrolling row of chips, one per item of a list (ticker bands, helices,
// plants): pressing a chip selects its item; the selected chip is drawn in
// `selectedFill` and, while `removable`, carries the remove badge on its
// corner. Texts and colours come from the caller:
//
//     InstanceChips { count: editor.count; selectedIndex: editor.selectedIndex
//                     label: i => "DNA " + (i + 1); onSelected: i => editor.selectInstance(i) }
Flickable {
    id: root

    // The panel model whose changes may change a label or dot (its
    // customValuesChanged signal).
    property PanelCustomBindings source
    property int count
    property int selectedIndex
    property bool removable
    property var label: i => String(i + 1)
    // A dot before the label, in this colour; none without it.
    property var dotColor: null
    property color selectedFill: Appearance.selectedInstanceFill
    property color selectedEdge: Appearance.selectedInstanceEdge
    // Names for tests and assistive technology.
    property string chipName: "chip:"
    property string removeName: "remove"
    property var selectName: i => "Select " + (i + 1)
    property string selectDescription
    property var removeAccessibleName: i => "Remove " + (i + 1)
    property var removeDescription: i => ""
    signal selected(int index)
    signal removed(int index)

    property int revision: 0
    Connections {
        target: root.source
        function onCustomValuesChanged() { root.revision++ }
    }

    implicitHeight: chips.implicitHeight
    contentWidth: chips.implicitWidth
    flickableDirection: Flickable.HorizontalFlick
    clip: true

    Row {
        id: chips
        topPadding: 8
        leftPadding: 10
        rightPadding: 2
        spacing: 8
        Repeater {
            model: root.count
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            delegate: Item {
                id: chip
                required property int index
                readonly property bool isSelected: index === root.selectedIndex // qmllint disable unqualified
                objectName: root.chipName + (index + 1) // qmllint disable unqualified
                width: face.width + 2
                height: face.height + 2
                Pressable {
                    id: face
                    x: 2
                    y: 2
                    width: label.implicitWidth + 20
                    height: 30
                    text: root.selectName(chip.index) // qmllint disable unqualified
                    description: root.selectDescription // qmllint disable unqualified
                    selected: chip.isSelected
                    onClicked: root.selected(chip.index) // qmllint disable unqualified
                    background: Rectangle {
                        radius: 8
                        color: chip.isSelected ? root.selectedFill : Appearance.controlSurface // qmllint disable unqualified
                        border.width: 1
                        border.color: chip.isSelected ? root.selectedEdge : Appearance.separator // qmllint disable unqualified
                    }
                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: 7
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.dotColor !== null // qmllint disable unqualified
                            width: 8
                            height: 8
                            radius: 4
                            color: root.revision, root.dotColor ? root.dotColor(chip.index) : "transparent" // qmllint disable unqualified
                        }
                        Text {
                            text: root.revision, root.label(chip.index) // qmllint disable unqualified
                            font: Appearance.captionStrongFont
                            color: chip.isSelected ? Appearance.textPrimary : Appearance.chipCaptionText
                            Accessible.ignored: true
                        }
                    }
                }
                RemoveBadge {
                    objectName: root.removeName // qmllint disable unqualified
                    visible: chip.isSelected && root.removable // qmllint disable unqualified
                    // The badge's 16-point disc at (-3, -3); its hit area is wider.
                    x: -7
                    y: -7
                    accessibleName: root.removeAccessibleName(chip.index) // qmllint disable unqualified
                    accessibleDescription: root.removeDescription(chip.index) // qmllint disable unqualified
                    onActivated: root.removed(chip.index) // qmllint disable unqualified
                }
            }
        }
    }
}
