import QtQuick
import Halcyonite.Controls

// The base of every slider and dial: what each owes a keyboard and a screen
// reader, so none builds it again. The owner binds `current` to its setting
// and stores every value `moved` carries; the keys (RangeSteps' rule), a
// reader's Increase and Decrease, a value a reader sets and the pointer (the
// control's own) all go that one way, so none of them reaches the marker
// without reaching the setting.
//
// The accessibility bridge reads `value`, `minimumValue`, `maximumValue` and
// `stepSize` by name (numbers only: Qt 6.4's bridge has no value text, so
// the unit of the value as the control shows it, in words, is the
// description a reader says after the number), and writes a reader's value
// into `value`: that write is taken as a move, and `value` goes back to
// following `current`. So the owner never binds `value` itself.
//
//     RangeControl { current: store.speed; minimum: 0; maximum: 3
//                    onMoved: v => store.speed = v }
Item {
    id: control

    // The setting shown, in the unit a reader hears.
    property real current
    property real minimum: 0
    property real maximum: 1
    // An arrow's move; Page Up, Page Down and a Shift arrow move a page.
    property real stepSize: (maximum - minimum) / 100
    property real pageStep: 10 * stepSize
    // A dial turns on past its ends.
    property bool wraps: false
    property string accessibleName
    // The value as shown, with its unit ("50%", "90°").
    property string valueText
    // Every value the keyboard, a reader or the pointer sets.
    signal moved(real value)

    readonly property real shownValue: RangeSteps.shown(current, minimum, maximum, wraps)
    property real value: shownValue
    readonly property real minimumValue: minimum
    readonly property real maximumValue: maximum

    onValueChanged: {
        if (value === shownValue)
            return
        // A range still being set takes no value: it would clamp the
        // setting to a bound that is about to change.
        if (!RangeSteps.isSet(minimum, maximum)) {
            value = Qt.binding(() => control.shownValue)
            return
        }
        const asked = RangeSteps.shown(value, minimum, maximum, wraps)
        value = Qt.binding(() => control.shownValue)
        moved(asked)
    }
    function step(steps) {
        if (!RangeSteps.isSet(minimum, maximum))
            return
        moved(RangeSteps.stepped(current, steps, minimum, maximum, stepSize, wraps))
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: accessibleName
    // The unit alone: the number is the value's, said once, and the
    // description stays as it is while the value moves.
    Accessible.description: RangeSteps.unitWords(valueText)
    Accessible.focusable: true
    // Hidden on its own or with what holds it (a panel on its way out), it
    // is out of the reader's tree, as a Pressable is.
    Accessible.ignored: !visible
    Accessible.onIncreaseAction: step(1)
    Accessible.onDecreaseAction: step(-1)
    Keys.onPressed: event => {
        const to = RangeSteps.keyed(event.key, event.modifiers, current, minimum, maximum, stepSize, pageStep, wraps)
        if (to === undefined)
            return
        moved(to)
        event.accepted = true
    }
}
