import QtQuick
import QtQuick.Layouts
import Halcyonite.Panels

// The Autopilot card's content for the themes that share the drifting
// autopilot: its switch, then while it runs the speed, the net's wave rows
// and the pulse's centred origin (the "autoPilot" table).
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState

    ThemePanel {
        Layout.fillWidth: true
        store: root.windowState ? root.windowState.settings : null
        table: "autoPilot"
    }
}
