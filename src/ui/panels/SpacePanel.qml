import QtQuick
import QtQuick.Layouts
import Halcyonite.Panels

// The star field: the star and cloud colours, the stars, clouds and
// background, and "Reset This Mode" (which covers the camera's autopilot
// too: it lives in the same record).
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState

    ThemePanel {
        Layout.fillWidth: true
        store: root.windowState ? root.windowState.settings : null
        table: "space"
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }
}
