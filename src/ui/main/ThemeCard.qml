import QtQuick
import QtQuick.Controls
import Halcyonite.Controls
import Halcyonite.Main

// One theme's picture card: its cover (or the accent gradient while there
// is none), its name in large type and its "New" or "Popular" badge, each
// on a plate that keeps it legible over any picture; the badge's small x
// dismisses the badge without choosing the theme. The current
// theme's card carries an accent border and glow; a hovered card grows.
// A screen reader hears a radio button, checked while its theme is the
// current one, as it hears the icon bar's (a checked push button is read
// without its state); the strip it stands in decides whether it is a Tab
// stop.
PressableRadio {
    id: root
    required property MainWindowState windowState
    // The catalogue the card is a row of; it keeps the hover.
    required property ThemeCatalogModel catalog
    required property string themeId
    required property string label
    required property string cardTitle
    required property color accent
    // The card's row. Its `selected` (the current theme) is read into the
    // card's property of that name, which a row does not fill by itself;
    // its `hovered` (the card or its icon under the pointer) is the
    // catalogue's, which the template's own name hides. The lint does not
    // know a row's roles, so the two reads through `model` are marked.
    required property QtObject model
    readonly property bool selected: model.selected // qmllint disable type
    readonly property bool pointedAt: model.hovered // qmllint disable type
    required property string badgeText
    required property string cover
    required property bool coverPending

    objectName: "card:" + themeId
    width: 272; height: 176
    scale: pointedAt && !selected ? 1.03 : 1.0
    Behavior on scale { SpringAnimation { spring: 6; damping: 0.86; epsilon: 0.001 } }
    text: label + (badgeText !== "" ? ", " + badgeText : "")
    // A reader hears the current theme's card checked. The choice is the
    // window state's: the press goes to `clicked`, and `checked` follows the
    // current theme (the template's own check on a press is the same theme
    // an instant early); the cards are no exclusive group of their own.
    // Checked is what says it: "selected" would make the card a list's row.
    checked: selected
    autoExclusive: false
    Accessible.selected: false
    // The strip decides whether the card is a Tab stop (its
    // `activeFocusOnTab`); the template's focus policy follows it, where the
    // base's fixed one, set last, would make every card a stop.
    focusPolicy: activeFocusOnTab ? Qt.TabFocus : Qt.NoFocus
    // The shared ring follows the rounded face (the ring reads the radius of
    // what it goes round): a white edge drawn on the cover was lost on a
    // light window and a pale cover.
    readonly property real radius: 12
    // The badge's x from the keyboard: Delete on the focused card.
    Keys.onDeletePressed: if (badgeText !== "") windowState.dismissThemeBadge(themeId)
    onActiveFocusChanged: catalog.themeCardHoverChanged(activeFocus, themeId)
    onHoveredChanged: catalog.themeCardHoverChanged(hovered, themeId)
    onClicked: windowState.pressTheme(themeId)

    RectangleGlowEffect {
        anchors.fill: face
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        glowRadius: root.selected ? 8 : 4
        cornerRadius: 12 + glowRadius
        color: root.selected ? Qt.alpha(root.windowState.themeAccentColor, 0.3)
                             : root.pointedAt ? Appearance.coverShadowHovered : Appearance.coverShadow
    }
    Item {
        id: face
        anchors.fill: parent
        layer.enabled: true
        layer.effect: MaskEffect {
            // Lines marked unqualified read ids outside this component. Qt 6.4's
            // lint follows such reads only into components bound to their file,
            // and binding them crashed Qt 6.4 in the animations of a closed view.
            maskSource: Rectangle { width: face.width; height: face.height; radius: 12 } // qmllint disable unqualified
        }
        // The placeholder: the accent from the top-leading to the
        // bottom-trailing corner, on black so the card looks the same on a
        // light page as on a dark one.
        Rectangle {
            anchors.fill: parent
            visible: coverImage.status !== Image.Ready
            color: "black"
            DiagonalGradient {
                anchors.fill: parent
                startColor: Qt.alpha(root.accent, 0.6)
                endColor: Qt.alpha(root.accent, 0.2)
            }
            // The cover is on its way: a small spinner while it comes.
            BusyIndicator {
                objectName: "coverSpinner"
                // The card's name says what it is; the spinner only decorates.
                Accessible.ignored: true
                anchors.centerIn: parent
                visible: root.coverPending
                running: visible
                width: 20
                height: 20
                palette.dark: Appearance.coverSpinner
            }
        }
        Image {
            id: coverImage
            objectName: "cover"
            anchors.fill: parent
            source: root.cover
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: false
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Appearance.coverShadeTop }
                GradientStop { position: 0.5; color: Appearance.coverShadeClear }
                GradientStop { position: 1; color: Appearance.coverShadeBottom }
            }
        }
        // Plates under the title and the badge, as dark as a bright
        // picture needs and fading into it: the shade alone left a title
        // over a light part of its picture (the neon sign of Neon
        // Wireframe's) unreadable, and the badge on the ticker's band text.
        Rectangle {
            objectName: "titleScrim"
            width: parent.width
            height: title.y + title.contentHeight + 24
            gradient: Gradient {
                GradientStop { position: 0; color: Appearance.coverScrim }
                GradientStop { position: (title.y + title.contentHeight) / (title.y + title.contentHeight + 24); color: Appearance.coverScrim }
                GradientStop { position: 1; color: Appearance.coverShadeClear }
            }
        }
        Rectangle {
            objectName: "badgeScrim"
            visible: badge.visible
            y: badge.y - 24
            width: parent.width
            height: parent.height - y
            gradient: Gradient {
                GradientStop { position: 0; color: Appearance.coverShadeClear }
                GradientStop { position: 24 / (root.height - badge.y + 24); color: Appearance.coverScrim }
                GradientStop { position: 1; color: Appearance.coverScrim }
            }
        }
        Text {
            id: title
            objectName: "cardTitle"
            x: 14; y: 14
            width: parent.width - 28
            text: root.cardTitle
            maximumLineCount: 2
            lineHeight: 0.92
            font.pixelSize: 42
            font.weight: Font.Bold
            color: root.selected || root.pointedAt ? Appearance.coverTitle : Appearance.coverTitleQuiet
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 12
            border.width: root.selected ? 2 : 0
            border.color: Qt.alpha(root.windowState.themeAccentColor, 0.7)
        }
    }
    // A button of its own over the card, so a click on the x never selects.
    Rectangle {
        id: badge
        objectName: "badge"
        visible: root.badgeText !== ""
        readonly property bool isNew: root.badgeText === "New"
        readonly property color dot: isNew ? Appearance.newBadgeDot : Appearance.popularBadgeDot
        readonly property color ink: isNew ? Appearance.newBadgeText : Appearance.popularBadgeText
        x: 14
        y: root.height - 14 - height
        width: badgeRow.implicitWidth + 14
        height: badgeRow.implicitHeight + 8
        radius: height / 2
        color: isNew ? Appearance.newBadgeFill : Appearance.popularBadgeFill
        border.width: 1
        border.color: isNew ? Appearance.newBadgeEdge : Appearance.popularBadgeEdge
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 4
            Rectangle { width: 6; height: 6; radius: 3; color: badge.dot; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: root.badgeText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: badge.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                // The "New" badge is never dismissed: no mark on it.
                visible: !badge.isNew
                width: 10; height: 10
                anchors.verticalCenter: parent.verticalCenter
                SymbolIcon { anchors.fill: parent; name: "xmark"; size: 7; color: badge.ink }
                Pressable {
                    objectName: "badgeDismiss"
                    anchors.fill: parent
                    anchors.margins: -3
                    text: "Dismiss badge"
                    // Delete on the card is its key: no Tab stop of its own.
                    focusPolicy: Qt.NoFocus
                    onClicked: root.windowState.dismissThemeBadge(root.themeId)
                }
            }
        }
    }
}
