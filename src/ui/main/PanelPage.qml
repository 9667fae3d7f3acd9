import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Main

// What lies under the top bar, first match wins: the application settings
// page while it is open, the folder icons page, or the scrolling panel page
// (theme icon bar, theme cards, then the Wallpapers page's save-scene row
// and parameter sections, or the Saved Scenes page's scene library).
// The settings page, the folders page, the save-scene row and the scene
// library are other parts' views, placed here by name.
Item {
    id: root
    required property MainWindowState windowState
    required property ThemeCatalogModel catalog
    property color pageColor: "transparent"
    property var publishTarget: function(target, item) {}

    readonly property WindowPageState pageState: windowState.page

    readonly property string detail: pageState.showGlobalSettings ? "settings"
                                     : pageState.selectedPanel === WindowPageState.PanelSelection.Folders ? "folders" : "panel"

    Flickable {
        id: settingsPage
        objectName: "settingsPage"
        anchors.fill: parent
        visible: root.detail === "settings"
        contentHeight: settingsColumn.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        FocusScrollFollower { flickable: settingsPage }
        ColumnLayout {
            id: settingsColumn
            x: 28; y: 8
            width: settingsPage.width - 56
            spacing: 16
            NamedSlot {
                Layout.fillWidth: true
                module: "Halcyonite.Main"
                typeName: root.detail === "settings" ? "SettingsPanel" : ""
                windowState: root.windowState
            }
        }
    }

    NamedSlot {
        objectName: "foldersPage"
        anchors.fill: parent
        visible: root.detail === "folders"
        module: "Halcyonite.Artwork"
        typeName: root.detail === "folders" ? "FoldersPanel" : ""
        windowState: root.windowState
    }

    // Made only while it is shown, as the other two pages are: a hidden page
    // kept its cards and controls on the accessibility bus (most of the tree
    // under the folder icons page), and a screen reader hears of every
    // object on a page being laid out again.
    // The page is made by a Loader, which in Qt 6.4 cannot make a component
    // bound to this file: it reads the file's ids unbound, which the lint
    // reports as unqualified.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: root.detail === "panel"
        sourceComponent: panelPageComponent
    }

    Component {
        id: panelPageComponent
        Flickable {
            id: panelPage
            objectName: "panelPage"
            contentHeight: page.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            FocusScrollFollower { flickable: panelPage }

            Connections {
                target: root.pageState
                // Every bump scrolls back to the top, at once.
                function onPanelScrollToTopTriggerChanged() { panelPage.contentY = 0 }
            }

            ColumnLayout {
                id: page
                x: 28
                width: panelPage.width - 56
                spacing: 16

                Item { objectName: "panelTop"; Layout.preferredHeight: 8 }

                ThemeIconBar {
                    Layout.fillWidth: true
                    Layout.leftMargin: 28
                    Layout.rightMargin: 28
                    Layout.bottomMargin: 6
                    windowState: root.windowState
                    catalog: root.catalog
                }

                ThemeCarousel {
                    id: carousel
                    Layout.fillWidth: true
                    Layout.preferredHeight: 188
                    windowState: root.windowState
                    catalog: root.catalog
                    pageColor: root.pageColor
                    // A function handed down in a property: Qt 6.4's lint cannot tell it is one.
                    Component.onCompleted: root.publishTarget(OnboardingState.OnboardingTarget.ThemeSidebar, carousel) // qmllint disable type
                }

                ColumnLayout {
                    id: sceneControls
                    objectName: "sceneControls"
                    visible: root.pageState.selectedPanel === WindowPageState.PanelSelection.Mode
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    spacing: 4
                    // A function handed down in a property: Qt 6.4's lint cannot tell it is one.
                    onVisibleChanged: if (visible) root.publishTarget(OnboardingState.OnboardingTarget.SceneControls, sceneControls) // qmllint disable type
                    // A function handed down in a property: Qt 6.4's lint cannot tell it is one.
                    Component.onCompleted: if (visible) root.publishTarget(OnboardingState.OnboardingTarget.SceneControls, sceneControls) // qmllint disable type
                    NamedSlot {
                        module: "Halcyonite.Main"
                        typeName: sceneControls.visible ? "SaveSceneRow" : ""
                        windowState: root.windowState
                    }
                }

                ThemeParameterSections {
                    visible: root.pageState.selectedPanel === WindowPageState.PanelSelection.Mode
                    Layout.fillWidth: true
                    windowState: root.windowState
                    publishTarget: root.publishTarget
                }

                NamedSlot {
                    objectName: "sceneLibrarySlot"
                    Layout.fillWidth: true
                    // Hidden with its page, as the two above are. A Loader
                    // emptied keeps the size of the view it held: left in
                    // the column, the scene library's height stayed under
                    // the Wallpapers page as blank room to scroll into.
                    visible: typeName !== ""
                    module: "Halcyonite.Main"
                    typeName: root.pageState.selectedPanel === WindowPageState.PanelSelection.SceneLibrary ? "SceneLibraryPanel" : ""
                    windowState: root.windowState
                }

                Item { Layout.preferredHeight: 16 }
            }
        }
    }
}
