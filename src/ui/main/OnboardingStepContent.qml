import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Main

// The guide card's content for the current step: "Getting Started" and the
// counter, the title, the bullets or text, the black-wallpaper row on the
// first step, and Skip / Back / Next or Finish. The texts and what the
// buttons do are OnboardingGuide's.
ColumnLayout {
    id: root
    property MainWindowState windowState
    readonly property OnboardingGuide guide: windowState ? WindowModels.onboardingGuide(windowState) : null
    readonly property color blue: Appearance.accent

    // Where the guide is, the description of each of its buttons: the
    // steps change under the button that keeps the keyboard, and a reader
    // hears the change of its description.
    readonly property string spokenStep: guide ? guide.spokenStep : ""
    // Said as the step changes while the guide is up (not as it first comes
    // up, when the focused button's description says it, nor as it ends).
    onSpokenStepChanged: {
        const onboarding = windowState ? windowState.onboarding : null
        if (visible && spokenStep !== "" && onboarding && onboarding.onboardingVisible
                && !onboarding.onboardingCompleted)
            stepNotice.say(spokenStep)
    }

    spacing: 14
    // Escape leaves the guide as Skip does, from whichever button has the
    // keyboard (the buttons pass the key on).
    Keys.onEscapePressed: guide.skip()

    // While the guide is up the keyboard stays on its card: it starts on the
    // forward button, and Tab and Shift+Tab go round the buttons shown.
    function takeKeyboard() { next.forceActiveFocus(Qt.OtherFocusReason) }
    function moveFocus(from, forward) {
        // Qt 6.4's lint takes a script array for a QVariantList, which has no filter.
        const shown = [setBlackWallpaper, skip, back, next].filter(button => button.visible) // qmllint disable type
        if (shown.length === 0)
            return false
        const at = shown.indexOf(from)
        const to = shown[(at + (forward ? 1 : -1) + shown.length) % shown.length]
        to.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        return true
    }

    RowLayout {
        Layout.fillWidth: true
        Text {
            text: "Getting Started"
            font: Appearance.bodyStrongFont
            color: Appearance.guideBodyText
        }
        Item {
            Layout.fillWidth: true
            // Held by the spacer, out of the column's layout.
            ReaderNotice {
                id: stepNotice
                objectName: "stepNotice"
            }
        }
        Text {
            objectName: "onboardingCounter"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            text: root.guide ? root.guide.counterText : ""
            font: Appearance.monospaceStrongFont
            color: Appearance.textTertiary
        }
    }

    Text {
        objectName: "onboardingTitle"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // With the guide closed (or the line empty) it is out of the
        // reader's tree: a label a reader can move to on every page, with
        // no place on the screen, was left behind by the closed guide.
        Accessible.ignored: !visible
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: root.guide ? root.guide.title : ""
        font.family: Appearance.fontFamily
        font.pixelSize: 19
        font.weight: Font.Bold
        color: Appearance.textPrimary
    }

    // The card opens over the Wallpapers page's notice: it says it again,
    // as part of the step to a screen reader (the page's is the alert: one
    // alert read twice over would be noise).
    NoticeBar {
        objectName: "onboardingWallpaperNotice"
        Accessible.role: Accessible.StaticText
        Layout.fillWidth: true
        textObjectName: "onboardingWallpaperNoticeText"
        text: root.guide ? root.guide.wallpaperNotice : ""
    }

    Column {
        Layout.fillWidth: true
        visible: root.guide !== null && root.guide.bullets.length > 0
        spacing: 6
        Repeater {
            model: root.guide ? root.guide.bullets : []
            delegate: Row {
                id: bullet
                required property string modelData
                width: parent ? parent.width : 0
                spacing: 8
                Body { text: "\u2022"; Accessible.ignored: true }
                Body { width: parent.width - 16; text: bullet.modelData; wrapMode: Text.Wrap }
            }
        }
    }
    Body {
        objectName: "onboardingText"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // With the guide closed (or the line empty) it is out of the
        // reader's tree: a label a reader can move to on every page, with
        // no place on the screen, was left behind by the closed guide.
        Accessible.ignored: !visible
        Layout.fillWidth: true
        visible: text !== ""
        wrapMode: Text.Wrap
        text: root.guide ? root.guide.text : ""
    }

    RowLayout {
        Layout.fillWidth: true
        visible: root.guide !== null && root.guide.showsWallpaperRow
        spacing: 8
        GuideButton {
            id: setBlackWallpaper
            objectName: "setBlackWallpaper"
            description: root.spokenStep
            title: "Set Pure Black Wallpaper"
            symbol: "paintbrush.fill"
            foreground: "white"
            fill: root.blue
            onActivated: root.guide.applyWallpaper()
        }
        Text {
            objectName: "onboardingWallpaperStatus"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            Layout.fillWidth: true
            visible: text !== ""
            wrapMode: Text.Wrap
            text: root.guide ? root.guide.wallpaperStatus : ""
            font: Appearance.captionFont
            color: Appearance.guideHintText
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        GuideButton {
            id: skip
            objectName: "onboardingSkip"
            description: root.spokenStep
            title: "Skip"
            foreground: Appearance.textMuted
            fill: Appearance.controlFill
            onActivated: root.guide.skip()
        }
        GuideButton {
            id: back
            objectName: "onboardingBack"
            description: root.spokenStep
            visible: root.guide !== null && root.guide.showsBack
            title: "Back"
            foreground: Appearance.stepText
            fill: Appearance.highlightFill
            onActivated: {
                root.guide.back()
                // The first step has no Back: the keyboard moves on rather
                // than go with the hidden button.
                if (!visible)
                    root.takeKeyboard()
            }
        }
        Item { Layout.fillWidth: true }
        GuideButton {
            id: next
            objectName: "onboardingNext"
            description: root.spokenStep
            title: root.guide ? root.guide.nextTitle : ""
            sideMargin: 14
            foreground: "white"
            fill: root.blue
            onActivated: root.guide.next()
        }
    }

    component Body: Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // With the guide closed (or the line empty) it is out of the
        // reader's tree: a label a reader can move to on every page, with
        // no place on the screen, was left behind by the closed guide.
        Accessible.ignored: !visible
        font: Appearance.titleFont
        color: Appearance.sheetBodyText
    }

    component GuideButton: Pressable {
        id: button
        property string title
        property string symbol
        property color foreground
        property color fill
        property real sideMargin: 12
        signal activated()
        implicitWidth: label.implicitWidth + 2 * sideMargin
        implicitHeight: label.implicitHeight + 14
        text: title
        onClicked: activated()
        Keys.onTabPressed: event => event.accepted = root.moveFocus(button, true)
        Keys.onBacktabPressed: event => event.accepted = root.moveFocus(button, false)
        background: Rectangle {
            radius: 8
            color: button.fill
        }
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                visible: button.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: 11
                color: button.foreground
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.title
                font: Appearance.bodyStrongFont
                color: button.foreground
                Accessible.ignored: true
            }
        }
    }
}
