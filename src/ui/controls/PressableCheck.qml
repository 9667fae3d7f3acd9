import QtQuick
import QtQuick.Templates as T

// Pressable's sibling for an on/off control, on the template a screen
// reader hears as a check box: the same one way in (a click, Space, Return
// or Enter, and a screen reader's press or toggle flip it and run
// `clicked`, only while enabled), name, Tab stop and focus ring. A control
// whose state its owner keeps (`checked` bound to it) sets
// `nextCheckState` to keep the state it has, and asks for the flip from
// `clicked`.
//
//     PressableCheck { text: "Rain"; checked: store.rain
//                      nextCheckState: () => checkState
//                      onClicked: store.rain = !store.rain }
T.CheckBox {
    id: control

    property string description
    property Item ringTarget: background ? background : control
    property bool showsFocusRing: true

    focusPolicy: Qt.TabFocus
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
    // The template never tells the reader it is checkable.
    Accessible.checkable: checkable

    // Space is the template's own, and flips as a click does; Return, Enter
    // and a screen reader's press or toggle do the same. The template offers
    // the reader both actions; these functions answer them (handlers would
    // list each a second time, and the template's own toggle would flip a
    // state its owner keeps).
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    function accessiblePressAction() { activate() }
    function accessibleToggleAction() { activate() }
    function activate() {
        if (!enabled)
            return
        // The template's nextCheckState is a function; Qt 6.4 describes it as a plain value.
        checkState = nextCheckState ? nextCheckState() : checked ? Qt.Unchecked : Qt.Checked // qmllint disable type
        clicked()
    }

    FocusRing {
        target: control.ringTarget
        shown: control.activeFocus && control.showsFocusRing
        z: 1
    }
}
