import QtQuick
import Halcyonite.Controls
import Halcyonite.Main

// The strip of seventeen theme cards, wider than the window: scrolled
// sideways by the wheel or by two round arrows that page two cards at a
// time, with soft fades at an edge while more cards lie beyond it. The strip
// keeps its own offset and sizes; the arrows and the keyboard's card ask it
// to move and it glides there.
Item {
    id: root
    required property MainWindowState windowState
    required property ThemeCatalogModel catalog
    property color pageColor: "transparent"

    implicitHeight: 188

    // The keyboard's focus on the current theme's card; false when no card
    // is shown to take it.
    function focusCurrentCard() {
        if (!visible)
            return false
        for (let i = 0; i < cardRepeater.count; ++i) {
            const card = cardRepeater.itemAt(i)
            // The delegate's own property: the list hands out plain items.
            if (card && card["selected"]) {
                card.forceActiveFocus(Qt.OtherFocusReason)
                return true
            }
        }
        return false
    }

    component Arrow: Pressable {
        id: arrow
        property string symbol
        // Over the cards and their fades, wherever it is declared.
        z: 1
        width: 30; height: 30
        anchors.verticalCenter: parent.verticalCenter
        // Not a Tab stop: the strip itself is one, and its arrow keys page
        // it. Two more stops here, beside the cards and drawn over them,
        // held the focus where no one could see it. The pointer and a
        // screen reader's press still work.
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 15
            color: Appearance.coverButtonFill
            border.width: 1
            border.color: Appearance.coverButtonEdge
        }
        SymbolIcon { anchors.centerIn: parent; name: arrow.symbol; size: 12; color: "white" }
    }
    // Declared before the strip, so a screen reader meets it before the
    // cards, where it stands.
    Arrow {
        objectName: "leftArrow"
        x: 6
        visible: strip.canScrollLeft
        symbol: "chevron.left"
        text: "Scroll themes left"
        onClicked: strip.scrollLeft()
    }
    CardScrollView {
        id: strip
        objectName: "cardStrip"
        anchors.fill: parent

        // The panel page is made anew each time it is shown: the strip
        // opens where it was left, once it knows its widths, and from then
        // on the window keeps where it is. The window's first strip opens
        // at the current theme's card: a card made selected never reports
        // a change of selection to reveal itself.
        property bool placed: false
        function placeOnce() {
            if (placed || contentWidth <= 0 || viewportWidth <= 0)
                return
            placed = true
            const left = root.windowState.page.cardScrollOffset
            if (left >= 0) {
                placeAt(left)
                return
            }
            for (let i = 0; i < cardRepeater.count; ++i) {
                const card = cardRepeater.itemAt(i)
                // The delegate's own property: the list hands out plain items.
                if (card && card["selected"]) {
                    placeAt(offsetToShow(card.x, card.width, cards.spacing))
                    return
                }
            }
            placeAt(0)
        }
        onContentWidthChanged: placeOnce()
        onViewportWidthChanged: placeOnce()
        onOffsetChanged: if (placed) root.windowState.page.cardScrollOffset = offset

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
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                delegate: ThemeCard {
                    id: card
                    required property int index
                    windowState: root.windowState // qmllint disable unqualified
                    catalog: root.catalog // qmllint disable unqualified
                    activeFocusOnTab: activeFocus || (!cards.holdsFocus && selected) // qmllint disable unqualified
                    Keys.onLeftPressed: cards.focusCard(index - 1) // qmllint disable unqualified
                    Keys.onRightPressed: cards.focusCard(index + 1) // qmllint disable unqualified
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Home)
                            cards.focusCard(0)
                        else if (event.key === Qt.Key_End)
                            cards.focusCard(cardRepeater.count - 1)
                        else
                            return
                        event.accepted = true
                    }
                    onActiveFocusChanged: if (activeFocus) strip.reveal(x, width, cards.spacing) // qmllint disable unqualified
                    onSelectedChanged: if (selected) strip.reveal(x, width, cards.spacing) // qmllint disable unqualified
                }
            }
        }
    }

    Rectangle {
        objectName: "leftFade"
        width: strip.fadeWidth; height: parent.height
        opacity: strip.canScrollLeft ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.pageColor }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        objectName: "rightFade"
        anchors.right: parent.right
        width: strip.fadeWidth; height: parent.height
        opacity: strip.canScrollRight ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: root.pageColor }
        }
    }

    Arrow {
        objectName: "rightArrow"
        x: root.width - 6 - width
        visible: strip.canScrollRight
        symbol: "chevron.right"
        text: "Scroll themes right"
        onClicked: strip.scrollRight()
    }
}
