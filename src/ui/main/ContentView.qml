import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Halcyonite.Controls
import Halcyonite.Main

// The main window's one view: the backdrop and its tint, the menu bar, the
// top bar over the detail area, and what is shown over the window — the
// five confirmation cards and the feedback form as modal sheets (Escape is
// Cancel), and the getting-started guide with its spotlight.
//
// All state is the window's MainWindowState and the objects it owns (its
// page, onboarding, scenes and panel editing); this file lays out and binds.
Item {
    id: root
    required property MainWindowState windowState
    // The cover cache of the theme cards; none shows their placeholders.
    property var covers: null
    // The menu bar's table (MainWindowCommands); none hides the bar.
    property var commands: null
    // Whether the window is see-through with the desktop blurred behind it.
    property bool blurBehind: false

    readonly property bool light: windowState.isLightAppearance
    readonly property color pageColor: Appearance.pageBackground

    implicitWidth: 980
    implicitHeight: 640

    // Keeps the controls' shared measures in the window's appearance.
    Binding { target: Appearance; property: "dark"; value: !root.light }

    ThemeCatalogModel {
        id: catalog
        windowState: root.windowState
        // The cover cache is not a QML type yet.
        covers: root.covers // qmllint disable type
    }

    // --- Where the guide can point: the latest visible publisher wins. ---
    property var onboardingTargets: ({})
    function publishTarget(target, item) {
        const next = Object.assign({}, onboardingTargets)
        next[target] = item
        onboardingTargets = next
    }
    function targetRect(target) {
        const item = onboardingTargets[target]
        if (!item || !item.visible || item.width <= 0)
            return Qt.rect(0, 0, 0, 0)
        const topLeft = item.mapToItem(guide, 0, 0)
        return Qt.rect(topLeft.x, topLeft.y, item.width, item.height)
    }

    // The appearance work runs each time the content comes on screen: when
    // it is made in a shown window, and whenever its window is shown again.
    // Content made first and put into a shown window afterwards is announced
    // by whoever puts it there.
    Component.onCompleted: if (Window.window && Window.window.visible) windowState.handleWindowAppear()
    Connections {
        target: root.Window.window
        function onVisibleChanged() { if (root.Window.window.visible) root.windowState.handleWindowAppear() }
    }

    // --- Root layers ---
    VisualEffectBackground {
        objectName: "backdrop"
        anchors.fill: parent
        colorScheme: root.light ? "light" : "dark"
        blurBehind: root.blurBehind
    }
    Rectangle {
        objectName: "tint"
        anchors.fill: parent
        color: Appearance.windowTint
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HalcyoniteCommands {
            id: menuBar
            Layout.fillWidth: true
            visible: root.commands !== null
            commands: root.commands
            light: root.light
            // The control the menus were opened from went with what a row
            // changed: the focus goes to the current theme's card, else to
            // the window's first control, never nowhere.
            onFocusGone: {
                const cards = root.onboardingTargets[OnboardingState.OnboardingTarget.ThemeSidebar]
                if (cards && cards.focusCurrentCard())
                    return
                const first = root.nextItemInFocusChain(true)
                if (first)
                    first.forceActiveFocus(Qt.OtherFocusReason)
            }
        }

        TopBar {
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: 36
            Layout.bottomMargin: 10
            windowState: root.windowState
            publishTarget: root.publishTarget
        }

        SettingsNoticeBar {
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.bottomMargin: 10
            notice: WindowModels.settingsFileNotice(root.windowState)
        }

        // A run that cannot draw the wallpaper says why at the top of the
        // Wallpapers page, where its controls would seem to do nothing.
        NoticeBar {
            objectName: "wallpaperUndrawableNotice"
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.bottomMargin: 10
            textObjectName: "wallpaperUndrawableNoticeText"
            text: !root.windowState.page.showGlobalSettings
                  && root.windowState.page.selectedPanel === WindowPageState.PanelSelection.Mode
                  ? root.windowState.wallpaperUndrawableNotice : ""
        }

        PanelPage {
            Layout.fillWidth: true
            Layout.fillHeight: true
            windowState: root.windowState
            catalog: catalog
            pageColor: root.pageColor
            publishTarget: root.publishTarget
        }
    }

    // What a save or an import made of the scene library, said to a screen
    // reader as it happens: the window shows it as a field that empties or
    // a line on another page.
    ReaderNotice {
        id: sceneMessageNotice
        objectName: "sceneMessageNotice"
    }
    Connections {
        target: root.windowState.scenes
        function onSceneLibraryMessageChanged() { sceneMessageNotice.say(root.windowState.scenes.sceneLibraryMessage) }
    }

    // --- Sheets ---

    ModalSheet {
        objectName: "deleteSceneSheet"
        shown: root.windowState.scenes.hasPendingDeleteScene
        onCancelRequested: root.windowState.scenes.cancelDeleteScene()
        contentItem: ConfirmationCard {
            title: "Delete Scene"
            question: root.windowState.scenes.deleteSceneQuestion
            confirmTitle: "Delete"
            confirmStyle: "prominentRed"
            onCancelled: root.windowState.scenes.cancelDeleteScene()
            onConfirmed: root.windowState.scenes.confirmDeleteScene()
            DontAskAgainRow {
                isOn: root.windowState.scenes.sceneDeleteDontAskAgain
                onToggled: on => root.windowState.scenes.sceneDeleteDontAskAgain = on
            }
        }
    }
    ModalSheet {
        objectName: "renameSceneSheet"
        shown: root.windowState.scenes.hasPendingRenameScene
        onCancelRequested: root.windowState.scenes.cancelRenameScene()
        onOpened: renameField.inputItem.forceActiveFocus()
        // Made with the popup, not when first shown: its parts are reached by id.
        contentItem: ConfirmationCard { // qmllint disable deferred-property-id
            title: "Rename Scene"
            question: "Update the scene name shown in Scene Library."
            confirmTitle: "Save"
            onCancelled: root.windowState.scenes.cancelRenameScene()
            onConfirmed: root.windowState.scenes.confirmRenameScene()
            CompactTextInput {
                id: renameField
                objectName: "renameField"
                Layout.preferredWidth: 360
                placeholder: "Scene Name"
                text: root.windowState.scenes.renameSceneDraft
                onEdited: t => root.windowState.scenes.renameSceneDraft = t
                onAccepted: root.windowState.scenes.confirmRenameScene()
            }
        }
    }
    ModalSheet {
        objectName: "resetModeSheet"
        shown: root.windowState.page.showResetConfirmation
        onCancelRequested: root.windowState.page.cancelModeReset()
        contentItem: ConfirmationCard {
            title: root.windowState.page.resetModeTitle
            question: "Are you sure you want to reset this mode to default values?"
            confirmTitle: "Reset"
            confirmStyle: "red"
            onCancelled: root.windowState.page.cancelModeReset()
            onConfirmed: root.windowState.page.confirmModeReset()
            DontAskAgainRow {
                isOn: root.windowState.page.resetModeDontAskAgain
                onToggled: on => root.windowState.page.resetModeDontAskAgain = on
            }
        }
    }
    ModalSheet {
        objectName: "applyVaseColorSheet"
        shown: root.windowState.page.showGardenApplyVaseColorConfirmation
        onCancelRequested: root.windowState.page.showGardenApplyVaseColorConfirmation = false
        contentItem: ConfirmationCard {
            title: "Apply Vase Color"
            question: "Apply selected vase color to every plant?"
            confirmTitle: "Apply"
            onCancelled: root.windowState.page.showGardenApplyVaseColorConfirmation = false
            onConfirmed: root.windowState.page.confirmApplyVaseColor()
        }
    }
    ModalSheet {
        objectName: "resetAllGrowthSheet"
        shown: root.windowState.page.showResetAllGrowthConfirmation
        onCancelRequested: root.windowState.page.showResetAllGrowthConfirmation = false
        contentItem: ConfirmationCard {
            title: "Reset All Growth"
            question: "Reset leaf growth for every plant back to 1.0x?"
            confirmTitle: "Reset"
            onCancelled: root.windowState.page.showResetAllGrowthConfirmation = false
            onConfirmed: root.windowState.page.confirmResetAllGrowth()
        }
    }
    ModalSheet {
        id: feedbackSheet
        objectName: "feedbackSheet"
        // The feedback form is its own part of the application; a new form
        // for each presentation. Without it the sheet never opens.
        readonly property bool available: SlotComponents.find("Halcyonite.Feedback", "FeedbackSheet", SlotComponents.revision) !== null
        shown: root.windowState.page.showFeedbackSheet && available
        onCancelRequested: root.windowState.page.showFeedbackSheet = false
        contentItem: NamedSlot {
            module: "Halcyonite.Feedback"
            // The form takes the keyboard the sheet is given.
            focus: true
            typeName: feedbackSheet.shown ? "FeedbackSheet" : ""
            windowState: root.windowState
            onCloseRequested: root.windowState.page.showFeedbackSheet = false
        }
    }

    // --- The getting-started guide ---
    // Below the menu bar: the bar stays in reach while the guide is up, as
    // a desktop's own menu bar would.
    OnboardingOverlay {
        id: guide
        anchors.fill: parent
        anchors.topMargin: menuBar.visible ? menuBar.height : 0
        windowState: root.windowState
        targetRect: root.targetRect
        // Re-placed whenever a publisher comes or goes.
        targets: root.onboardingTargets
    }
}
