import QtQuick
import Halcyonite.Controls
import Halcyonite.Main

// A row of seventeen theme buttons, wrapping onto centred rows when the
// page is narrow (FlowLayout). The current theme's button is bold with a dot under it;
// a hovered one shows its name in a tool tip below it.
FlowLayout {
    id: root
    required property MainWindowState windowState
    required property ThemeCatalogModel catalog
    spacing: 2
    // The tool tips hang below the bar over what follows it.
    z: 2

    // One Tab stop for the whole bar: the button the keyboard is on, else
    // the current theme's; the arrows, Home and End move along the bar.
    readonly property bool holdsFocus: Window.activeFocusItem !== null && Window.activeFocusItem.parent === root
    function focusButton(index) {
        const button = buttons.itemAt(Math.max(0, Math.min(buttons.count - 1, index)))
        if (button)
            button.forceActiveFocus(Qt.TabFocusReason)
    }

    Repeater {
        id: buttons
        model: root.catalog
        // A radio member each: a screen reader hears which theme is the
        // current one; the choice stays the window state's.
        // Lines marked unqualified read ids outside this component. Qt 6.4's
        // lint follows such reads only into components bound to their file,
        // and binding them crashed Qt 6.4 in the animations of a closed view.
        delegate: PressableRadio {
            id: button
            required property int index
            required property string themeId
            required property string label
            required property bool selected
            // The row's `icon` and `hovered` are read through the model: the
            // template's own names hide them. The hover is the catalogue's
            // (the button or its card under the pointer), the template's the
            // pointer's alone. The lint does not know a row's roles, so the
            // two reads through `model` are marked.
            required property QtObject model
            readonly property string symbol: model.icon // qmllint disable type
            readonly property bool pointedAt: model.hovered // qmllint disable type
            required property bool showsTooltip

            objectName: "iconBar:" + themeId
            width: 40; height: 37
            z: showsTooltip ? 10 : 0
            text: label
            checked: selected
            // The bar's members are its own to keep apart.
            autoExclusive: false
            // Through the focus policy: the template sets the Tab stop from
            // it after any binding of the stop itself.
            focusPolicy: activeFocus || (!root.holdsFocus && selected) ? Qt.TabFocus : Qt.NoFocus // qmllint disable unqualified
            Keys.onLeftPressed: root.focusButton(index - 1) // qmllint disable unqualified
            Keys.onUpPressed: root.focusButton(index - 1) // qmllint disable unqualified
            Keys.onRightPressed: root.focusButton(index + 1) // qmllint disable unqualified
            Keys.onDownPressed: root.focusButton(index + 1) // qmllint disable unqualified
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Home)
                    root.focusButton(0)
                else if (event.key === Qt.Key_End)
                    root.focusButton(buttons.count - 1)
                else
                    return
                event.accepted = true
            }
            // The button draws its own mark, a thin edge inside its fill.
            showsFocusRing: false
            onActiveFocusChanged: root.catalog.iconBarHoverChanged(activeFocus, themeId) // qmllint disable unqualified
            onHoveredChanged: root.catalog.iconBarHoverChanged(hovered, themeId) // qmllint disable unqualified
            onClicked: root.windowState.pressTheme(themeId) // qmllint disable unqualified

            Rectangle {
                anchors.fill: parent
                radius: 6
                color: button.selected ? Appearance.hoverFill : button.pointedAt ? Appearance.wellFill : "transparent"
                border.width: button.activeFocus ? 2 : 0
                border.color: Appearance.iconBarFocusRing
                Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
            }
            Column {
                anchors.centerIn: parent
                spacing: 3
                SymbolIcon {
                    width: 28; height: 22
                    name: button.symbol
                    size: 12
                    color: button.selected ? Appearance.controlGlyph : button.pointedAt ? Appearance.pickerLabelText : Appearance.noteText
                    Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
                }
                Rectangle {
                    objectName: "selectionDot"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 4; height: 4; radius: 2
                    color: button.selected ? Appearance.descriptionText : "transparent"
                }
            }
            Rectangle {
                id: tooltip
                objectName: "tooltip"
                visible: opacity > 0
                opacity: button.showsTooltip ? 1 : 0
                scale: button.showsTooltip ? 1 : 0.8
                Behavior on opacity { NumberAnimation { duration: 120 } }
                Behavior on scale { NumberAnimation { duration: 120 } }
                anchors.horizontalCenter: parent.horizontalCenter
                y: button.height + 28 - height
                width: tipText.implicitWidth + 16
                height: tipText.implicitHeight + 8
                radius: 6
                color: Appearance.tipBackground
                border.width: 1
                border.color: Appearance.tipEdge
                Text {
                    id: tipText
                    anchors.centerIn: parent
                    text: button.label
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Appearance.tileText
                }
            }
        }
    }
}
