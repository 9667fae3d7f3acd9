import QtQuick
import QtQuick.Controls

// The main window's menu bar, drawn from the application's one table of
// menu rows (`commands.menus`: each menu a title over rows; a row is a
// separator, a command with its key text, or a submenu). Picking a row runs
// `commands.trigger(path)`. The keys themselves are window shortcuts the
// application installs; here they are only shown.
MenuBar {
    id: root
    property var commands: null
    property bool light

    Accessible.name: "Menu bar"

    Component { id: menuComponent; Menu {} }
    Component { id: separatorComponent; MenuSeparator {} }
    Component {
        id: itemComponent
        MenuItem {
            property string path
            property string keyText
            Accessible.name: text
            onTriggered: root.commands.trigger(path)
            // The key equivalent, right-aligned after the title.
            Text {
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
                menu.addItem(separatorComponent.createObject(menu))
            } else if (row.children.length > 0) {
                const sub = menuComponent.createObject(menu, { title: row.title })
                fill(sub, row.children)
                menu.addMenu(sub)
            } else {
                menu.addItem(itemComponent.createObject(menu, { text: row.title, path: row.path,
                                                                keyText: row.shortcut }))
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
