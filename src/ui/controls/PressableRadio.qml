import QtQuick
import QtQuick.Templates as T

// Pressable's sibling for the members of a set of which one is chosen
// (segments, a left and a right): the same one way in (a click, Space,
// Return or Enter, a screen reader's press or toggle run `clicked`, only
// while enabled), name, hints, Tab stop and focus ring, on the radio
// template, so a screen reader hears a radio button and whether it is the
// chosen one. The choice is the caller's: bind `checked` to it and write it
// in `onClicked` (the template checks a pressed member at once; the binding
// holds, as the template sets it from C++).
//
//     PressableRadio { text: "Left"; checked: model.leftward
//                      onClicked: model.leftward = true }
T.RadioButton {
    id: control

    // Read after the name: what pressing does, where the name alone does
    // not say.
    property string description
    // The fill the focus ring goes round (the background unless set).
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

    // Space is the template's own; Return and Enter press as it does, and
    // so does a screen reader's press or toggle, which the template offers
    // and these functions answer (handlers would list each a second time).
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    function accessiblePressAction() { activate() }
    function accessibleToggleAction() { activate() }
    function activate() {
        if (!enabled)
            return
        if (!checked)
            toggle()
        clicked()
    }

    FocusRing {
        target: control.ringTarget
        shown: control.activeFocus && control.showsFocusRing
        z: 1
    }
}
