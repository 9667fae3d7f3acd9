import QtQuick
import QtQuick.Controls
import Halcyonite.Controls
import Halcyonite.Main

// The wallpaper's on/off switch: a glowing ring and power glyph, green while
// the wallpaper runs and red while it is stopped; a press shrinks it for a
// moment. Focusable (Space or Return toggles), so the keyboard reaches it.
// In a run that cannot draw the wallpaper at all it shows stopped and takes
// no press, and says why: to a screen reader, and on hover in a tool tip
// (the notice at the top of the page says it whole). A disabled item is
// told of no hover, so the button sits in a holder that is.
Item {
    id: holder
    required property MainWindowState windowState
    width: 38; height: 38

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && !root.drawable
    ToolTip.delay: 500
    ToolTip.text: root.drawable ? "" : root.text + ": " + holder.windowState.wallpaperUndrawableReason

    Pressable {
        id: root
        readonly property MainWindowState windowState: holder.windowState
        readonly property bool drawable: windowState.wallpaperDrawable
        readonly property bool on: windowState.isEnabled && drawable
        readonly property bool shrunk: windowState.isPowerButtonPressed
        readonly property color green: Appearance.running
        readonly property color glyphColor: on ? green : Appearance.stoppedGlyph

        objectName: "powerButton"
        anchors.fill: parent
        text: !drawable ? "Wallpaper not running" : on ? "Stop wallpaper" : "Start wallpaper"
        description: drawable ? "" : windowState.wallpaperUndrawableReason
        enabled: drawable
        onClicked: windowState.togglePower()
        ringTarget: disc

        scale: shrunk ? 0.9 : 1
        Behavior on scale { NumberAnimation { duration: root.shrunk ? 120 : 150; easing.type: root.shrunk ? Easing.InQuad : Easing.OutQuad } }

        RectangleGlowEffect {
            anchors.fill: disc
            glowRadius: 8
            cornerRadius: 19 + glowRadius
            spread: 0
            color: root.on ? Appearance.runningGlow : Appearance.stoppedGlow
            opacity: 0.6
        }
        Rectangle {
            id: disc
            anchors.fill: parent
            radius: width / 2
            color: Appearance.powerButtonDisc
        }

        Rectangle {
            objectName: "powerRing"
            anchors.centerIn: parent
            width: 32; height: 32; radius: 16
            color: "transparent"
            border.width: 2
            border.color: root.on ? root.green : Appearance.stoppedRing
            scale: root.shrunk ? 0.92 : 1
        }
        SymbolIcon {
            objectName: "powerGlyph"
            anchors.centerIn: parent
            name: "power"
            size: 16
            color: root.glyphColor
        }
    }
}
