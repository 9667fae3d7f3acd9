import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// A titled tile with an optional subtitle, an optional warning pill and a
// pill switch at the end; it edits one setting that is on or off. Only the
// switch toggles. The pill shows exactly while `inlineWarningText` is not
// empty; its dismiss button appears only when the caller says it handles
// `warningDismissed` (`dismissible`), and a click only sends that signal:
// whether the warning goes is the caller's decision.
//
//     ToggleControlCard { title: "Lightning"; isOn: store.lightning
//                         onToggled: on => store.lightning = on }
Rectangle {
    id: root

    property string title
    property string subtitle
    property string infoText
    property string inlineWarningText
    property bool dismissible: false
    property bool isOn
    property color accent: Appearance.effectAccent
    property string toggleOnIcon: "checkmark"
    property string toggleOffIcon: "xmark"
    property bool toggleShowsSymbols: false
    property string icon
    property string titleTrailingSymbol
    signal toggled(bool isOn)
    signal warningDismissed()

    implicitWidth: 320
    implicitHeight: row.implicitHeight + 20
    radius: Appearance.rowRadius
    color: Appearance.cardFill
    border.width: 1
    border.color: Appearance.separator

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    RowLayout {
        id: row
        x: 10
        y: 10
        width: root.width - 20
        spacing: 10

        Column {
            id: titleBlock
            objectName: "titleBlock"
            Layout.minimumWidth: Math.min(implicitWidth, 80)
            // Room is kept for the switch: a long subtitle wraps instead.
            Layout.maximumWidth: Math.max(80, row.width - toggle.implicitWidth - 8 - 2 * row.spacing)
            Layout.fillWidth: false
            spacing: 4
            OptionTitle {
                title: root.title
                infoText: root.infoText
                icon: root.icon
                trailingSymbol: root.titleTrailingSymbol
            }
            Text {
                visible: root.subtitle !== ""
                width: Math.min(implicitWidth, titleBlock.Layout.maximumWidth)
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Appearance.captionPlainFont
                color: Appearance.disabledTileText
            }
        }

        // The warning pill: as wide as its one line, which is cut short
        // when the row has no room for it.
        Rectangle {
            id: pill
            objectName: "warningPill"
            visible: root.inlineWarningText !== ""
            // Symbol and gap, and the dismiss button with its gap.
            readonly property real extras: 12 + 4 + (root.dismissible ? 4 + 14 : 0)
            readonly property color textColour: Appearance.cautionText
            Layout.fillWidth: false
            Layout.preferredWidth: Math.ceil(warningMetrics.advanceWidth) + extras + 14
            Layout.maximumWidth: Math.max(40, row.width - titleBlock.width - 8 - 50 - 3 * row.spacing)
            implicitHeight: Math.max(warningText.implicitHeight, 14) + 8
            radius: 6
            color: Appearance.cautionFill
            border.width: 1
            border.color: Appearance.cautionEdge
            Accessible.role: Accessible.AlertMessage
            // Out of the reader's tree while it has nothing to say.
            Accessible.ignored: !visible
            Accessible.name: root.inlineWarningText
            TextMetrics {
                id: warningMetrics
                font: warningText.font
                text: root.inlineWarningText
            }
            Row {
                x: 7
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12; height: 12
                    name: "exclamationmark.triangle.fill"
                    size: 10
                    color: Appearance.cautionGlyph
                }
                Text {
                    id: warningText
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, pill.width - 14 - pill.extras)
                    text: root.inlineWarningText
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: pill.textColour
                }
                Pressable {
                    id: dismiss
                    objectName: "dismissButton"
                    visible: root.dismissible
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14; height: 14
                    text: "Dismiss warning"
                    onClicked: root.warningDismissed()
                    background: Rectangle {
                        radius: 7
                        color: Appearance.dismissButtonFill
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 8; height: 8
                        name: "xmark"
                        size: 8
                        color: Appearance.cautionDismissGlyph
                    }
                }
            }
        }

        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }

        PillToggle {
            id: toggle
            objectName: "toggle"
            isOn: root.isOn
            accent: root.accent
            // A property named onIcon reads to Qt 6.4's lint as a signal handler.
            onIcon: root.toggleOnIcon // qmllint disable unqualified
            offIcon: root.toggleOffIcon
            showsSymbols: root.toggleShowsSymbols
            accessibleName: root.title
            onToggled: on => root.toggled(on)
        }
    }
}
