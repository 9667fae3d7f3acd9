import QtQuick
import QtQuick.Controls

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// The main window's menu bar, drawn from the application's one table of
// menu rows (`commands.menus`: each menu a title over rows; a row is a
// separator, a command with its key text, or a submenu). Picking a row runs
// `commands.trigger(path)`. The keys themselves are read by the
// application wherever one of its windows has the keyboard; here they are
// only shown.
MenuBar {
    id: root
    property var commands: null
    property bool light

    Accessible.name: "Menu bar"

    // The window's appearance, for the bar and its menus alike.
    palette.window: light ? "#f4f4f6" : "#24252b"
    palette.windowText: light ? "#1d1d1f" : "#ececf0"
    palette.button: light ? "#f4f4f6" : "#24252b"
    palette.buttonText: light ? "#1d1d1f" : "#ececf0"
    palette.base: light ? "#ffffff" : "#2c2d33"
    palette.text: light ? "#1d1d1f" : "#ececf0"
    palette.mid: light ? "#d0d0d4" : "#4a4b52"
    palette.dark: light ? "#c4c4c8" : "#55565e"
    palette.light: light ? "#ffffff" : "#34353c"
    palette.midlight: light ? "#e8e8ec" : "#3a3b42"
    palette.highlight: Appearance.highlight
    palette.highlightedText: "white"

    Component {
        id: menuComponent
        Menu {
            palette: root.palette
            // The rows Qt Quick makes for submenus ("Appearance", "Theme"),
            // opened by a screen reader's press as by a click.
            delegate: MenuItem {
                Accessible.name: text
                Accessible.onPressAction: triggered()
            }
            // As wide as its widest row: Qt Quick's menu keeps the style's
            // fixed width and would cut a longer title ("Enable Aut…").
            width: {
                let widest = implicitBackgroundWidth - leftPadding - rightPadding
                for (let i = 0; i < count; ++i) {
                    const row = itemAt(i)
                    if (row)
                        widest = Math.max(widest, row.implicitWidth)
                }
                return widest + leftPadding + rightPadding
            }
        }
    }
    Component { id: separatorComponent; MenuSeparator {} }
    Component {
        id: itemComponent
        MenuItem {
            property string path
            property string keyText
            // Why a greyed row cannot act now ("Tide always runs on
            // autopilot."); Qt Quick shows no tool tip over a disabled item,
            // so a screen reader reads it as the row's description.
            property string reason
            Accessible.name: text
            Accessible.description: reason
            // Qt Quick 6.4 gives a menu item no press action on the
            // accessibility bus: a screen reader's press runs the row as a
            // click does (the menus close).
            Accessible.onPressAction: triggered()
            onTriggered: root.commands.trigger(path)
            // Room for the key after the title, so the menu is wide enough
            // for both.
            rightPadding: keyText !== "" ? keyLabel.implicitWidth + 36 : padding
            // The key equivalent, right-aligned after the title.
            Text {
                id: keyLabel
                objectName: "keyLabel"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: parent.keyText
                font.pixelSize: 12
                opacity: 0.6
                color: parent.palette.text
            }
        }
    }

    function fill(menu, rows) {
        for (const row of rows) {
            if (row.separator) {
                menu.addItem(separatorComponent.createObject(root))
            } else if (row.children.length > 0) {
                const sub = menuComponent.createObject(menu, { title: row.title })
                fill(sub, row.children)
                menu.addMenu(sub)
            } else {
                menu.addItem(itemComponent.createObject(root, { text: row.title, path: row.path,
                                                                keyText: row.shortcut, enabled: row.enabled,
                                                                reason: row.toolTip }))
            }
        }
    }
    function rebuild() {
        while (count > 0) {
            const old = takeMenu(0)
            if (old)
                old.destroy()
        }
        if (!commands)
            return
        for (const menu of commands.menus) {
            const built = menuComponent.createObject(root, { title: menu.title })
            fill(built, menu.rows)
            addMenu(built)
        }
    }
    onCommandsChanged: rebuild()
    Component.onCompleted: rebuild()
    Connections {
        target: root.commands
        ignoreUnknownSignals: true
        function onMenusChanged() { root.rebuild() }
    }
}
