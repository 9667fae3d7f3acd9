import QtQuick
import Halcyonite.Components
import Halcyonite.Main

// The strip of seventeen theme cards, wider than the window: scrolled
// sideways by the wheel or by two round arrows that page two cards at a
// time, with soft fades at an edge while more cards lie beyond it. The strip
// reports its offset and sizes to the window's state; the arrows write the
// offset there and the strip glides to it.
Item {
    id: root
    required property MainWindowState windowState
    required property ThemeCatalogModel catalog
    property color pageColor: "transparent"

    implicitHeight: 188

    CardScrollView {
        id: strip
        objectName: "cardStrip"
        anchors.fill: parent
        offset: root.windowState.cardScrollOffset
        // The window's cells notify on every write; writing back the value
        // the binding just gave would start the binding again.
        onOffsetChanged: if (root.windowState.cardScrollOffset !== offset) root.windowState.cardScrollOffset = offset
        onContentWidthChanged: root.windowState.cardContentWidth = contentWidth
        onViewportWidthChanged: root.windowState.cardViewportWidth = viewportWidth

        Row {
            id: cards
            leftPadding: 28; rightPadding: 28; topPadding: 6; bottomPadding: 6
            spacing: 14
            // One Tab stop for the strip, as for the icon bar: the card the
            // keyboard is on, else the current theme's; the arrows, Home and
            // End move along it, and the strip scrolls to the card they
            // reach and to a theme chosen anywhere.
            readonly property bool holdsFocus: Window.activeFocusItem !== null && Window.activeFocusItem.parent === cards
            function focusCard(index) {
                const card = cardRepeater.itemAt(Math.max(0, Math.min(cardRepeater.count - 1, index)))
                if (card)
                    card.forceActiveFocus(Qt.TabFocusReason)
            }
            Repeater {
                id: cardRepeater
                model: root.catalog
                delegate: ThemeCard {
                    id: card
                    required property int index
                    windowState: root.windowState
                    activeFocusOnTab: activeFocus || (!cards.holdsFocus && selected)
                    Keys.onLeftPressed: cards.focusCard(index - 1)
                    Keys.onRightPressed: cards.focusCard(index + 1)
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Home)
                            cards.focusCard(0)
                        else if (event.key === Qt.Key_End)
                            cards.focusCard(cardRepeater.count - 1)
                        else
                            return
                        event.accepted = true
                    }
                    onActiveFocusChanged: if (activeFocus) root.windowState.revealCard(x, width)
                    onSelectedChanged: if (selected) root.windowState.revealCard(x, width)
                }
            }
        }
    }

    Rectangle {
        objectName: "leftFade"
        width: 56; height: parent.height
        opacity: root.windowState.canScrollCardsLeft ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.pageColor }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        objectName: "rightFade"
        anchors.right: parent.right
        width: 56; height: parent.height
        opacity: root.windowState.canScrollCardsRight ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: root.pageColor }
        }
    }

    component Arrow: Rectangle {
        id: arrow
        property string icon
        property string name
        signal activated()
        width: 30; height: 30; radius: 15
        anchors.verticalCenter: parent.verticalCenter
        color: Appearance.coverButtonFill
        border.width: activeFocus ? 2 : 1
        border.color: activeFocus ? Appearance.coverFocusRing : Appearance.coverButtonEdge
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: name
        Accessible.onPressAction: activated()
        Keys.onSpacePressed: activated()
        Keys.onReturnPressed: activated()
        SymbolIcon { anchors.centerIn: parent; name: arrow.icon; size: 12; color: "white" }
        MouseArea { anchors.fill: parent; onClicked: arrow.activated() }
    }
    Arrow {
        objectName: "leftArrow"
        x: 6
        visible: root.windowState.canScrollCardsLeft
        icon: "chevron.left"
        name: "Scroll themes left"
        onActivated: root.windowState.scrollCardsLeft()
    }
    Arrow {
        objectName: "rightArrow"
        x: root.width - 6 - width
        visible: root.windowState.canScrollCardsRight
        icon: "chevron.right"
        name: "Scroll themes right"
        onActivated: root.windowState.scrollCardsRight()
    }
}
