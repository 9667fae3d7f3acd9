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

    // The keyboard's focus goes back where it stood when the menus opened:
    // Qt Quick leaves it with the window itself as a menu closes, where a
    // screen reader hears nothing and Tab starts again from the top. Where
    // the control it stood on is gone (a theme's panel, replaced by the
    // theme a row chose), the owner is told (`focusGone`) and puts it on
    // what replaced it.
    signal focusGone()
    property Item focusBefore: null
    property int openMenus: 0
    function inMenus(item) {
        for (let up = item; up; up = up.parent)
            if (up === Overlay.overlay || up === root)
                return true
        return false
    }
    function menuOpening() {
        const focused = Window.activeFocusItem
        if (openMenus++ === 0 && focused && focused !== Window.contentItem && !inMenus(focused))
            focusBefore = focused
    }
    function menuClosed() {
        openMenus = Math.max(0, openMenus - 1)
        if (openMenus === 0)
            // Qt.callLater is a method; Qt 6.4 describes it as a property.
            Qt.callLater(giveFocusBack) // qmllint disable type
    }
    function giveFocusBack() {
        // The bar went on to the next menu (the arrows, a click on a
        // title): the focus goes back once the last one closes.
        if (openMenus > 0)
            return
        const back = focusBefore
        focusBefore = null
        // What a row opened (a sheet, a dialog) or a click chose keeps it.
        const focused = Window.activeFocusItem
        if (focused && focused !== Window.contentItem && focused.visible && !inMenus(focused))
            return
        if (back && back.visible && back.enabled) {
            back.forceActiveFocus(Qt.OtherFocusReason)
            // What a row chose may take that control away a moment later
            // (a theme's panel goes as the next one comes).
            focusWatch.checks = 0
            focusWatch.restart()
        } else {
            focusGone()
        }
    }
    Timer {
        id: focusWatch
        property int checks: 0
        interval: 250
        repeat: true
        onTriggered: {
            const focused = root.Window.activeFocusItem
            if (root.openMenus === 0 && (!focused || focused === root.Window.contentItem)) {
                stop()
                root.focusGone()
            } else if (++checks >= 12) {
                stop()
            }
        }
    }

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
    // A row that cannot act (Autopilot on a theme that always runs on it):
    // the colours above hold for every state of a row, so it is greyed by
    // its own.
    readonly property color greyedText: light ? "#76767c" : "#8e8f96"
    readonly property real reasonWidth: 340

    Component {
        id: menuComponent
        Menu {
            id: menu
            palette: root.palette
            // The rows in a plain list: the style's list carries a scroll
            // indicator, which a screen reader meets as an unnamed object
            // in every open menu (the menus are never taller than the
            // window).
            contentItem: ListView {
                implicitHeight: contentHeight
                model: menu.contentModel
                interactive: false
                clip: true
                currentIndex: menu.currentIndex
            }
            onAboutToShow: root.menuOpening()
            onClosed: root.menuClosed()
            // An open menu reads by its title: Qt Quick 6.4 names the item
            // a menu shows in by that item's own title alone.
            Component.onCompleted: root.entitle(contentItem.parent, title)
            onTitleChanged: root.entitle(contentItem.parent, menu.title)
            // The rows Qt Quick makes for submenus ("Appearance", "Theme").
            // A screen reader reads them as opening a submenu, and its press
            // opens it as a click does (MenuRowAccessible); the description
            // says it in words too.
            delegate: MenuItem {
                Accessible.name: text
                Accessible.description: "Submenu"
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
            id: row
            property string path
            // The key shown after the title; a screen reader reads it as the
            // row's key binding (MenuRowAccessible).
            property string keyText
            // Why a greyed row cannot act now ("Tide always runs on
            // autopilot."). Qt Quick shows no tool tip over a disabled item:
            // the reason is a line of its own under the title, as the tray's
            // tool tip shows it, and the row's description.
            property string reason
            readonly property Item reasonLabel: reasonText
            readonly property bool showsReason: !enabled && reason !== ""
            // A choice's: whether it is the current one.
            property bool current
            Accessible.name: text
            Accessible.description: reason
            palette.windowText: enabled ? root.palette.windowText : root.greyedText
            palette.text: enabled ? root.palette.text : root.greyedText
            // A choice shows its mark as a checked menu item does (the bus
            // reads it as checkable, and checked when current); a click on
            // it asks the application, whose answer sets the mark.
            checked: current
            onTriggered: {
                root.commands.trigger(path)
                checked = Qt.binding(() => row.current)
            }
            // Room for the key after the title, so the menu is wide enough
            // for both.
            rightPadding: keyText !== "" ? keyLabel.implicitWidth + 36 : padding
            // Room under the title for the reason, and width for all of it.
            bottomPadding: showsReason ? padding + reasonText.height + 2 : padding
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    implicitContentWidth + leftPadding + rightPadding,
                                    showsReason ? reasonText.width + leftPadding + padding : 0)
            Text {
                id: reasonText
                objectName: "reasonLabel"
                visible: parent.showsReason
                x: parent.leftPadding
                anchors.bottom: parent.bottom
                anchors.bottomMargin: parent.padding
                // A long reason (why the wallpaper can't be drawn, and what
                // would help) wraps, at the title's width or a column's,
                // rather than widen the menu past the window.
                width: Math.min(implicitWidth, Math.max(root.reasonWidth, parent.implicitContentWidth))
                wrapMode: Text.Wrap
                text: parent.reason
                font.pixelSize: 11
                color: parent.palette.text
                // The row's description says it.
                Accessible.ignored: true
            }
            // The key equivalent, right-aligned on the title's line (centred
            // in a row that shows a reason, it ran into the reason's line).
            Text {
                id: keyLabel
                objectName: "keyLabel"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.contentItem.verticalCenter
                text: parent.keyText
                font.pixelSize: 12
                opacity: 0.6
                color: parent.palette.text
                // The row's name says the title; the key is the row's own
                // shortcut, not a second thing to read.
                Accessible.ignored: true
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
                                                                reason: row.toolTip, checkable: row.checkable,
                                                                current: row.checked }))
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
    // The same rows saying something else (a theme choice moves the Theme
    // submenu's mark): each row changes where it stands, so a screen reader
    // hears of the rows that changed and nothing else.
    function refill(menu, rows) {
        for (let i = 0; i < rows.length; ++i) {
            const row = rows[i]
            if (row.separator)
                continue
            if (row.children.length > 0) {
                const sub = menu.menuAt(i)
                if (sub) {
                    sub.title = row.title
                    refill(sub, row.children)
                }
                continue
            }
            const item = menu.itemAt(i)
            if (!item)
                continue
            item.text = row.title
            item.keyText = row.shortcut
            item.enabled = row.enabled
            item.reason = row.toolTip
            item.current = row.checked
        }
    }
    function update() {
        const menus = commands.menus
        for (let i = 0; i < menus.length; ++i) {
            const menu = menuAt(i)
            if (menu)
                refill(menu, menus[i].rows)
        }
    }
    // F10: the first menu opens with its first row current, so the arrows
    // walk on from there; pressed again, the open menu closes.
    function toggleFirstMenu() {
        for (let i = 0; i < count; ++i) {
            const open = menuAt(i)
            if (open && open.visible) {
                open.close()
                return
            }
        }
        const first = menuAt(0)
        if (!first)
            return
        press(itemAt(0))
        first.currentIndex = 0
    }
    function entitle(shownIn, title) {
        if (shownIn)
            shownIn.title = title
    }
    // What a click on a title does: its menu opens (the bar's own answer).
    function press(title) { title.triggered() }
    onCommandsChanged: rebuild()
    Component.onCompleted: rebuild()
    Connections {
        target: root.commands
        ignoreUnknownSignals: true
        function onMenusChanged() { root.rebuild() }
        function onRowsChanged() { root.update() }
        function onMenuKeyPressed() { root.toggleFirstMenu() }
    }
}
