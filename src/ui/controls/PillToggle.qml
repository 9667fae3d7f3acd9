import QtQuick
import Halcyonite.Controls

// The on/off switch of the panels: a 50 by 30 capsule with a white knob that
// slides right while on. It keeps no state: a click anywhere on it (or Space,
// Return, Enter, a screen reader's press or toggle) asks for the flip through
// `toggled`, and the caller writes its setting (which comes back as `isOn`).
// The left half holds the off symbol and the right half the on symbol, so
// the knob covers the one that names the state it is in. A screen reader
// hears a check box.
PressableCheck {
    id: root

    property bool isOn
    property color accent: Appearance.effectAccent
    property string onIcon: "checkmark"
    property string offIcon: "xmark"
    property bool showsSymbols: true
    property string accessibleName: "Switch"
    signal toggled(bool isOn)

    // A switch appears in its state: one whose state reaches it just after
    // it is made (a card a panel loads, then hands its row) must not slide
    // there. Flips from then on animate. (A timer, not a deferred call: it
    // goes with the switch when a view is torn down at once.)
    property bool settled: false
    Timer {
        interval: 0
        running: true
        onTriggered: root.settled = true
    }

    implicitWidth: 50
    implicitHeight: 30
    text: accessibleName
    // The caller keeps the state: a press asks, and `isOn` answers.
    checked: isOn
    nextCheckState: () => checkState
    onClicked: toggled(!isOn)

    background: Rectangle {
        radius: height / 2
        color: root.isOn ? root.accent : Appearance.toggleTrackOff
        Behavior on color { enabled: root.settled; ColorAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }
    Row {
        visible: root.showsSymbols
        SymbolIcon {
            objectName: "offSymbol"
            width: 25; height: 30
            name: root.offIcon !== "" ? root.offIcon : "xmark"
            size: 10
            opacity: root.isOn ? 1.0 : 0.98
            color: root.isOn ? "black" : Appearance.toggleOffGlyph
        }
        SymbolIcon {
            objectName: "onSymbol"
            width: 25; height: 30
            name: root.onIcon !== "" ? root.onIcon : "checkmark"
            size: 10
            opacity: root.isOn ? 0.98 : 1.0
            color: root.isOn ? Appearance.toggleOnGlyph : "white"
        }
    }
    Rectangle {
        objectName: "knob"
        width: 24; height: 24; radius: 12
        y: 3
        x: root.isOn ? 23 : 3
        color: "white"
        layer.enabled: true
        layer.effect: ShadowEffect {
            color: Appearance.knobShadow
            radius: 2
            samples: 5
            verticalOffset: 1
        }
        Behavior on x { enabled: root.settled; NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }
}
