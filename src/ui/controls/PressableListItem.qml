import QtQuick
import QtQuick.Templates as T

// Pressable's sibling for the rows of a picker's list: the same one way in
// (a click, Space, Return or Enter, a screen reader's press run `clicked`,
// only while enabled) and name, on the item-delegate template, so a screen
// reader hears a list item; `highlighted` is the chosen row. The list keeps
// the keyboard (arrows, type-to-search, Return on the current row), so a row
// takes no focus unless its user gives it a focus policy.
//
//     delegate: PressableListItem { text: name; highlighted: selected
//                                   onClicked: picker.pick(index) }
T.ItemDelegate {
    id: control

    // Read after the name: what pressing does, where the name alone does
    // not say.
    property string description
    // The fill the focus ring goes round (the background unless set).
    property Item ringTarget: background ? background : control
    property bool showsFocusRing: true

    focusPolicy: Qt.NoFocus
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
    Accessible.selected: highlighted

    // Space is the template's own; Return and Enter press as it does, and
    // so does a screen reader's press (Qt offers a list item none of its
    // own: the handler is the one that lists it).
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Accessible.onPressAction: activate()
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
