import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Panels

// The neon sign: the shared colour rows, the sign's text, font and wire
// style, then the table of tube, motion and angle controls, and "Reset This
// Mode".
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null

    NeonPanelModel {
        id: sign
        store: root.store
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "colours"
    }

    NeonTextBlock {
        Layout.fillWidth: true
        title: "Sign Text"
        value: sign.counterText
        caption: "Text is rasterized into the neon tube mask and rendered in autopilot."
        CompactTextInput {
            id: signField
            objectName: "signText"
            width: parent.width
            placeholder: "Enter custom neon text"
            accessibleName: "Sign Text"
            Component.onCompleted: text = sign.text
            // The stored text is what the field shows: a cut paste shows cut.
            onEdited: typed => {
                sign.edit(typed)
                if (text !== sign.text)
                    text = sign.text
            }
            Connections {
                target: sign
                function onTextChanged() {
                    if (signField.text !== sign.text)
                        signField.text = sign.text
                }
            }
        }
    }

    NeonTextBlock {
        Layout.fillWidth: true
        title: "Sign Font"
        value: sign.fontDisplayName
        caption: "Select any installed system font. Preview labels render using their own typeface."
        NeonFontPicker {
            objectName: "signFont"
            selection: sign.fontName
            onPicked: name => sign.pickFont(name)
        }
    }

    NeonTextBlock {
        Layout.fillWidth: true
        title: "Wire Style"
        value: sign.wireStyleName
        caption: "Support geometry behind the neon tube: minimal, dual-trace, or mesh."
        SegmentedOptionControl {
            objectName: "wireStyle"
            groupName: "Wire Style"
            width: parent.width
            member: "NeonWireStyleSegmentedControl"
            store: root.store
            settingsKey: "neonWireStyle"
        }
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "neon"
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }
}
