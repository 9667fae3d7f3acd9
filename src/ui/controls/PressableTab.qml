import QtQuick
import QtQuick.Templates as T

// Pressable's sibling for a page tab: the same one way in (a click, Space,
// Return or Enter and a screen reader's press run `clicked`, only while
// enabled), name, Tab stop and focus ring, on the template a screen reader
// hears as a page tab; unlike it, a click gives the tab the keyboard. The page shown is its owner's state, said by
// `selected`; the tab keeps none, so a press never checks it behind the
// owner's back.
//
//     PressableTab { text: "Wallpapers"; selected: shownPage === 0; onClicked: showPage(0) }
T.TabButton {
    id: control

    property string description
    property bool selected: false
    property Item ringTarget: background ? background : control
    property bool showsFocusRing: true

    checkable: false
    // A click takes the keyboard too: left with the tab that had it (the
    // first one, where the guide closed by the mouse gives it back), its
    // mark stood on a tab not chosen, and two tabs looked chosen.
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    spacing: 0
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    Accessible.name: text
    Accessible.ignored: !visible
    Accessible.description: description
    Accessible.selected: selected

    // Qt offers a page tab no press of its own: the handler is the one
    // that lists it (the other bases answer their template's instead).
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Accessible.onPressAction: activate()
    function activate() {
        if (enabled)
            clicked()
    }

    // How the tab came by the keyboard. The window coming to the front
    // (the click that raised it too) or a popup going hands the focus back
    // under reasons of its own, which say nothing of how it came.
    property int cameBy: Qt.OtherFocusReason
    onFocusReasonChanged: if (focusReason !== Qt.ActiveWindowFocusReason && focusReason !== Qt.PopupFocusReason)
                              cameBy = focusReason

    // The keyboard's mark, not a click's: the chosen tab says it is chosen.
    FocusRing {
        target: control.ringTarget
        shown: control.activeFocus && control.showsFocusRing && control.cameBy !== Qt.MouseFocusReason
        z: 1
    }
}
