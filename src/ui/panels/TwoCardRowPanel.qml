import QtQuick
import QtQuick.Layouts
import Halcyonite.Panels

// The plainest theme panel: the shared colour row, the theme's table, and
// "Reset This Mode". Contour, smoke, pulse, net and tide are this with their
// own table.
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    property string table
    readonly property SettingsStore store: windowState ? windowState.settings : null

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "colours"
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: root.table
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }
}
