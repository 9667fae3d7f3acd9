import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Halcyonite.Controls
import Halcyonite.Main

// The getting-started guide over the whole window: a dimmed layer with a
// clear rounded hole and a ring around the current step's target, and the
// guide's card beside it. While it is up it takes every click outside the
// card's own buttons, the highlighted control's included.
Item {
    id: root
    required property MainWindowState windowState
    property var targetRect: function(target) { return Qt.rect(0, 0, 0, 0) }
    property var targets
    readonly property OnboardingState guide: windowState.onboarding

    readonly property bool shown: guide.onboardingVisible && !guide.onboardingCompleted
    readonly property var placement: {
        targets; width; height; guide.onboardingStep // re-placed when any of these change
        // A function handed down in a property: Qt 6.4's lint cannot tell it is one.
        return guide.onboardingPlacement(width, height, targetRect(guide.onboardingTarget)) // qmllint disable type
    }
    readonly property rect highlight: placement.highlight

    objectName: "onboardingOverlay"
    visible: opacity > 0

    // It holds the keyboard as it holds the mouse: the card's buttons have it
    // while the guide is up; the control that had it before gets it back.
    property Item focusBefore: null
    function onCard(item) {
        for (; item; item = item.parent)
            if (item === card)
                return true
        return false
    }
    function takeKeyboard() {
        if (!shown)
            return
        const focused = Window.window ? Window.window.activeFocusItem : null
        if (!focused || !onCard(focused))
            focusBefore = focused
        if (stepContent.filled)
            // The loaded step's own function: a Loader's item is typed only as an object.
            stepContent.item.takeKeyboard() // qmllint disable type
        else
            skip.forceActiveFocus(Qt.OtherFocusReason)
    }
    function giveKeyboardBack() {
        const focused = Window.window ? Window.window.activeFocusItem : null
        if (!focused || !onCard(focused))
            return
        const back = focusBefore && focusBefore.visible && !onCard(focusBefore) ? focusBefore : firstControlOutside(focused)
        focusBefore = null
        // Never left on the card as it fades: a reader would hear the hidden
        // guide, and its button would stay focused. When nothing had the
        // keyboard before (a first start) the window's first control takes it.
        if (back)
            back.forceActiveFocus(Qt.OtherFocusReason)
    }
    // The first control of the window's Tab cycle after `from` that is
    // shown and not on the guide's card.
    function firstControlOutside(from) {
        let item = from
        for (let i = 0; i < 1000; ++i) {
            item = item.nextItemInFocusChain(true)
            if (!item || item === from)
                return null
            if (item.visible && !onCard(item))
                return item
        }
        return null
    }
    // From the event loop: the guide may come up while the view is being
    // put into its window.
    // Qt 6.4 describes Qt.callLater as a property, not a method.
    onShownChanged: shown ? Qt.callLater(takeKeyboard) : giveKeyboardBack() // qmllint disable type
    // Made while the guide is already up (the window opened again): the
    // card takes the keyboard once the view is in its window.
    // Qt 6.4 describes Qt.callLater as a property, not a method.
    Component.onCompleted: if (shown) Qt.callLater(takeKeyboard) // qmllint disable type
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutQuad } }

    // Swallows every press, hover and wheel outside the card.
    MouseArea {
        anchors.fill: parent
        enabled: root.shown
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    function roundedRect(r, radius) {
        const x = r.x, y = r.y, w = r.width, h = r.height, k = Math.min(radius, w / 2, h / 2)
        return "M" + (x + k) + " " + y + " H" + (x + w - k) + " A" + k + " " + k + " 0 0 1 " + (x + w) + " " + (y + k)
             + " V" + (y + h - k) + " A" + k + " " + k + " 0 0 1 " + (x + w - k) + " " + (y + h)
             + " H" + (x + k) + " A" + k + " " + k + " 0 0 1 " + x + " " + (y + h - k)
             + " V" + (y + k) + " A" + k + " " + k + " 0 0 1 " + (x + k) + " " + y + " Z"
    }

    Shape {
        objectName: "spotlight"
        anchors.fill: parent
        ShapePath {
            fillRule: ShapePath.OddEvenFill
            strokeColor: "transparent"
            fillColor: Appearance.guideScrim
            PathSvg {
                path: "M0 0 H" + root.width + " V" + root.height + " H0 Z " + root.roundedRect(root.highlight, 14)
            }
        }
    }

    // The ring, with a soft white glow on both sides of its line.
    ShadowEffect {
        anchors.fill: ring
        source: ring
        radius: 10
        samples: 21
        color: Appearance.spotlightGlow
    }
    Shape {
        id: ring
        anchors.fill: parent
        ShapePath {
            strokeColor: Appearance.spotlightRing
            strokeWidth: 2
            fillColor: "transparent"
            PathSvg { path: root.roundedRect(root.highlight, 14) }
        }
    }

    Rectangle {
        id: card
        objectName: "onboardingCard"
        width: root.placement.cardWidth
        height: content.implicitHeight + 36
        x: root.placement.cardCenter.x - width / 2
        y: root.placement.cardCenter.y - height / 2
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
        radius: 14
        color: Appearance.popoverBackground
        border.width: 1
        border.color: Appearance.separator
        Accessible.role: Accessible.Dialog
        Accessible.name: "Getting Started"
        Accessible.ignored: !visible

        ColumnLayout {
            id: content
            x: 18; y: 18
            width: card.width - 36
            spacing: 14
            NamedSlot {
                id: stepContent
                Layout.fillWidth: true
                module: "Halcyonite.Main"
                typeName: "OnboardingStepContent"
                windowState: root.windowState
            }
            // Until the guide's steps are written, the card only offers a
            // way out, so nobody is kept behind it.
            Text {
                visible: !stepContent.filled
                text: "Getting Started"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Appearance.textPrimary
            }
            Pressable {
                id: skip
                objectName: "onboardingSkip"
                visible: !stepContent.filled
                Layout.alignment: Qt.AlignRight
                implicitWidth: 80; implicitHeight: 30
                text: "Skip"
                onClicked: root.guide.finishOnboarding()
                Keys.onEscapePressed: root.guide.finishOnboarding()
                Keys.onTabPressed: {}
                Keys.onBacktabPressed: {}
                background: Rectangle { radius: 8; color: Appearance.highlight }
                Text {
                    anchors.centerIn: parent; text: "Skip"; color: "white"; font.pixelSize: 13; font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
    }
}
