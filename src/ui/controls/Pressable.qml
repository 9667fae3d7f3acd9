import QtQuick
import QtQuick.Templates as T

// The one base of everything pressed like a button (plain buttons, chips,
// tiles, badges). It holds what every one of them owes a keyboard and a
// screen reader, so none builds it again:
//   - one way in: a click, Space, Return or Enter, and a screen reader's
//     press (or toggle) all run `clicked`, and only while enabled; a
//     checkable one toggles first;
//   - the name a screen reader hears (`text` unless `Accessible.name` says
//     otherwise) and hints (`description`); the role is the template's,
//     a button (Qt Quick's templates answer a screen reader with their own
//     role whatever Accessible.role says, so tabs, check boxes and radio
//     members are built on the template of that role: its siblings
//     PressableTab (a page tab), PressableCheck (an on/off control, a
//     check box), PressableRadio (one of a set of choices) and
//     PressableListItem (a picker's row or cell) carry all the rest of this
//     as it is here);
//   - a Tab stop (taken from a control that goes into a group that is one
//     stop: `activeFocusOnTab: activeFocus || ...`), not taken by a click,
//     and the focus ring round the fill (`ringTarget`).
//   - out of the screen reader's tree while hidden, on its own or with
//     what holds it (a reader could otherwise still move to a control with
//     no place on the screen).
// Children that only draw are left out of the screen reader's tree by the
// users (`Accessible.ignored`); the base's own ring is.
//
//     Pressable { text: "Add Band"; background: Rectangle { radius: 8 }
//                 onClicked: model.addBand() }
T.AbstractButton {
    id: control

    // Read after the name: what pressing does, where the name alone does
    // not say.
    property string description
    // A chip's "this one is chosen" where the chip is no toggle.
    property bool selected: false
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
    Accessible.selected: selected

    // Space is the template's own; Return and Enter press as it does, and
    // so does a screen reader's press. The template already offers the
    // reader its press: the function below answers it (an
    // Accessible.onPressAction handler would list "Press" a second time).
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    function accessiblePressAction() { activate() }
    function activate() {
        if (enabled)
            clicked()
    }

    FocusRing {
        target: control.ringTarget
        shown: control.activeFocus && control.showsFocusRing
        z: 1
    }
}
