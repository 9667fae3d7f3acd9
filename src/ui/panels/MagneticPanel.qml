import QtQuick
import QtQuick.Layouts
import Halcyonite.Panels

// The magnetic filings: the mode, the filings' colour, light and shape, the
// hover glow, and "Reset This Mode". No shared colour row: the filings'
// own colour and intensity rows stand in the table.
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState

    ThemePanel {
        Layout.fillWidth: true
        store: root.windowState ? root.windowState.settings : null
        table: "magnetic"
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }
}
