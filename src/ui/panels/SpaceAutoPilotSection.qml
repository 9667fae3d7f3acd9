import QtQuick
import QtQuick.Layouts
import Halcyonite.Panels

// The Autopilot card of the star field, in place of the shared one: the
// camera's own switch, then while it flies its speed, how near stars fade
// and the direction.
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState

    SpaceAutoPilotModel {
        id: camera
        store: root.windowState ? root.windowState.settings : null
    }

    ThemePanel {
        Layout.fillWidth: true
        store: camera.store
        table: "spaceAutoPilot"
        custom: camera
    }
}
