import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Panels

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// A table group's collapsible header (WeatherEffectDisclosure) over the
// groups it holds. The effect's switch writes through the header's binding;
// whether the group is open is the main window's panel editing cell the
// table names, so it outlives redraws but not the window. A locked disclosure takes no
// input at all — it neither opens, closes nor toggles — and fades.
//
//     PanelDisclosure { windowState: ...; table: "weather"; group: 5 }
WeatherEffectDisclosure {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    property string table
    property int group
    property PanelCustomBindings custom
    property var slots: ({})
    property real contentSpacing: 10

    readonly property var info: headerModel.header
    readonly property string cell: info.expandedCell ?? ""

    objectName: "disclosure:" + title
    Layout.fillWidth: true
    title: info.title ?? ""
    icon: info.icon ?? ""
    effectEnabled: info.isOn ?? false
    toggleDisabled: info.switchLocked ?? false
    expanded: windowState && cell !== "" ? windowState.panelEditing[cell] : false
    enabled: !(info.locked ?? false)
    opacity: enabled ? 1 : 0.45
    onToggled: on => headerModel.setHeaderOn(on)
    onExpandToggled: {
        if (windowState && cell !== "")
            windowState.panelEditing[cell] = !windowState.panelEditing[cell]
    }

    ThemePanelModel {
        id: headerModel
        store: root.windowState ? root.windowState.settings : null
        table: root.table
        group: root.group
    }

    content: Component {
        ThemePanel {
            store: root.windowState ? root.windowState.settings : null
            table: root.table
            firstGroup: root.group
            groupCount: root.info.groups ?? 1
            custom: root.custom
            slots: root.slots
            spacing: root.contentSpacing
        }
    }
}
