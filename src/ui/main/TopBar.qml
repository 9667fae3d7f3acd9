import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Main

// The bar across the top of the main window: the mark, the page switcher
// centred in the free space, and the appearance switch, settings gear and
// power button. Publishes the guide's targets for the mark and two pages.
RowLayout {
    id: root
    required property MainWindowState windowState
    // Called with (target, item) by each part the guide can point at.
    property var publishTarget: function(target, item) {}

    readonly property bool light: windowState.isLightAppearance
    spacing: 0

    Row {
        id: mark
        spacing: 10
        Layout.alignment: Qt.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: "Halcyonite"
        // A function handed down in a property: Qt 6.4's lint cannot tell it is one.
        Component.onCompleted: root.publishTarget(OnboardingState.OnboardingTarget.MenuBarReference, mark) // qmllint disable type
        SymbolIcon { name: "water.waves"; size: 15; color: Appearance.controlGlyph; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: "Halcyonite"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Appearance.controlGlyph
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Item { Layout.fillWidth: true }

    Rectangle {
        id: navigation
        objectName: "pageSwitcher"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: pages.implicitWidth + 6
        implicitHeight: pages.implicitHeight + 6
        radius: 10
        color: Appearance.controlFill
        Row {
            id: pages
            x: 3; y: 3
            spacing: 2
            Repeater {
                model: [
                    { title: "Wallpapers", icon: "wand.and.stars", page: WindowPageState.PanelSelection.Mode, target: -1 },
                    { title: "Folder Icons", icon: "folder.fill", page: WindowPageState.PanelSelection.Folders,
                      target: OnboardingState.OnboardingTarget.FolderIconsPanel },
                    { title: "Saved Scenes", icon: "square.stack.3d.up.fill", page: WindowPageState.PanelSelection.SceneLibrary,
                      target: OnboardingState.OnboardingTarget.SceneLibraryPanel }
                ]
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: PressableTab {
                    id: pageButton
                    required property var modelData
                    objectName: "page:" + modelData.title
                    selected: !root.windowState.page.showGlobalSettings // qmllint disable unqualified
                              && root.windowState.page.selectedPanel === modelData.page
                    implicitWidth: label.implicitWidth + 28
                    implicitHeight: label.implicitHeight + 14
                    text: modelData.title
                    onClicked: root.windowState.page.showPanel(modelData.page) // qmllint disable unqualified
                    Component.onCompleted: if (modelData.target >= 0) root.publishTarget(modelData.target, pageButton)
                    background: Rectangle {
                        radius: 8
                        color: pageButton.selected ? Appearance.selectedTabFill : "transparent"
                        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.InOutQuad } }
                    }
                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: 6
                        readonly property color ink: pageButton.selected ? Appearance.textPrimary : Appearance.inactiveText
                        SymbolIcon { name: pageButton.modelData.icon; size: 11; color: label.ink; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: pageButton.modelData.title
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: label.ink
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }

    Item { Layout.fillWidth: true }

    Row {
        Layout.alignment: Qt.AlignVCenter
        spacing: 12

        PillToggle {
            objectName: "appearanceSwitch"
            anchors.verticalCenter: parent.verticalCenter
            isOn: root.light
            accent: Appearance.toggleAccent
            // A property named onIcon reads to Qt 6.4's lint as a signal handler.
            onIcon: "sun.max.fill" // qmllint disable unqualified
            offIcon: "moon.fill"
            accessibleName: "Light appearance"
            onToggled: isOn => root.windowState.setLightAppearance(isOn)
        }

        Pressable {
            id: gear
            objectName: "settingsGear"
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool open: root.windowState.page.showGlobalSettings
            width: 34; height: 34
            text: "Settings"
            Accessible.checkable: true
            Accessible.checked: open
            onClicked: root.windowState.page.toggleGlobalSettings()
            background: Rectangle {
                radius: 17
                color: gear.open ? Appearance.highlightFill : Appearance.controlFill
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: "gearshape.fill"
                size: 16
                color: gear.open ? Appearance.textPrimary : Appearance.inactiveText
            }
        }

        PowerButton {
            anchors.verticalCenter: parent.verticalCenter
            windowState: root.windowState
        }
    }
}
