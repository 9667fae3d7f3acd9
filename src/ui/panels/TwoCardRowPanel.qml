import QtQuick
import QtQuick.Layouts
import Halcyonite.Panels

// The plainest theme panel: the shared colour row, the theme's table, and
// "Reset This Mode". Contour, smoke, pulse, net and tide are this with their
// own table.
PanelSection {
    id: root

    property QtObject windowState
    property string table
    readonly property QtObject store: windowState ? windowState.settings : null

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
