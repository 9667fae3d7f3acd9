import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Main

// One saved scene: its preview (or "No Preview"), name, saved time, the
// liquid-glass detail badge, and the Apply, Rename, Export and Delete tiles.
// Every tile goes back to the host through a signal; the card changes
// nothing itself.
Rectangle {
    id: root
    required property SceneCardModel card
    property bool light: !Appearance.dark
    signal applyRequested()
    signal renameRequested()
    signal exportRequested()
    signal deleteRequested()

    function ink(lightOpacity, darkOpacity) {
        return light ? Qt.rgba(0, 0, 0, lightOpacity) : Qt.rgba(1, 1, 1, darkOpacity)
    }

    objectName: "sceneCard"
    implicitWidth: 4 * 52 + 3 * 7 + 20
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Qt.rgba(1, 1, 1, light ? 0.98 : 0.045)
    border.width: 1
    border.color: ink(0.10, 0.08)
    Accessible.role: Accessible.Grouping
    Accessible.name: card.name

    Component.onCompleted: card.loadPreviewIfNeeded()
    onVisibleChanged: if (visible) card.loadPreviewIfNeeded()

    ColumnLayout {
        id: column
        x: 10; y: 10
        width: root.width - 20
        spacing: 9

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 122
            layer.enabled: true
            layer.effect: MaskEffect { maskSource: Rectangle { width: 200; height: 122; radius: 10 } }
            Rectangle {
                anchors.fill: parent
                visible: preview.status !== Image.Ready
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: root.ink(0.06, 0.10) }
                    GradientStop { position: 1; color: root.ink(0.02, 0.03) }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 20; height: 18; name: "photo"; size: 16; color: root.ink(0.45, 0.35) }
                    Text { text: "No Preview"; font.pixelSize: 11; font.weight: Font.DemiBold; color: root.ink(0.45, 0.35) }
                }
            }
            Image {
                id: preview
                objectName: "scenePreview"
                anchors.fill: parent
                source: root.card.preview
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                onStatusChanged: {
                    if (status === Image.Ready)
                        root.card.previewLoaded()
                    else if (status === Image.Error)
                        root.card.previewFailed()
                }
            }
            Rectangle {
                visible: root.card.detailText !== ""
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 6
                width: detail.implicitWidth + 10
                height: detail.implicitHeight + 4
                radius: 4
                color: Qt.rgba(0, 0, 0, 0.5)
                Text {
                    id: detail
                    objectName: "sceneDetail"
                    anchors.centerIn: parent
                    text: root.card.detailText
                    font.family: Appearance.monospaceFamily
                    font.pixelSize: 8
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: root.card.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.ink(0.9, 0.92)
        }
        Text {
            text: root.card.dateText
            font.pixelSize: 10
            font.weight: Font.Medium
            color: root.ink(0.5, 0.45)
        }

        Row {
            spacing: 7
            Tile {
                objectName: "applyTile"
                kind: root.card.applyKind
                pressable: root.card.applyPressable
                symbol: root.card.applyIcon
                title: root.card.applyTitle
                spinning: root.card.applySpinning
                onActivated: root.applyRequested()
            }
            Tile { objectName: "renameTile"; symbol: "pencil"; title: "Rename"; pressable: root.card.isActionEnabled; onActivated: root.renameRequested() }
            Tile { objectName: "exportTile"; symbol: "square.and.arrow.up"; title: "Export"; pressable: root.card.isActionEnabled; onActivated: root.exportRequested() }
            Tile { objectName: "deleteTile"; symbol: "trash"; title: "Delete"; pressable: root.card.isActionEnabled; onActivated: root.deleteRequested() }
        }
    }

    component Tile: Pressable {
        id: tile
        property string kind: "secondary"
        property bool pressable
        property string symbol
        property string title
        property bool spinning: false
        signal activated()
        readonly property color foreground: kind === "applied" ? (root.light ? Qt.rgba(0.08, 0.40, 0.22, 1) : Qt.rgba(0.70, 0.93, 0.78, 1))
                                            : !pressable ? root.ink(0.32, 0.35)
                                            : kind === "primary" ? root.ink(0.86, 0.96) : root.ink(0.74, 0.82)
        width: 52; height: 42
        // A tile that cannot act now (a card being applied) takes no
        // click, key or Tab.
        enabled: pressable
        text: title
        onClicked: activated()
        background: Rectangle {
            radius: 7
            color: tile.kind === "applied" ? (root.light ? Qt.rgba(0.57, 0.90, 0.67, 0.60) : Qt.rgba(0.22, 0.57, 0.33, 0.62))
                   : !tile.pressable ? root.ink(0.05, 0.05)
                   : tile.kind === "primary" ? Qt.rgba(0.18, 0.57, 0.78, root.light ? 0.36 : 0.62)
                   : Qt.rgba(1, 1, 1, root.light ? 0.96 : 0.07)
            border.width: 1
            border.color: tile.kind === "applied" ? (root.light ? Qt.rgba(0.12, 0.58, 0.30, 0.86) : Qt.rgba(0.38, 0.80, 0.51, 0.84))
                          : tile.kind === "primary" && tile.pressable ? Qt.rgba(0.24, 0.68, 0.90, 0.82) : root.ink(0.10, 0.08)
        }
        Column {
            anchors.centerIn: parent
            spacing: 3
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 16; height: 15
                SymbolIcon { anchors.fill: parent; visible: !tile.spinning; name: tile.symbol; size: 13; color: tile.foreground }
                ActivitySpinner { objectName: "applyingSpinner"; anchors.centerIn: parent; visible: tile.spinning; running: visible; width: 14; height: 14; color: tile.foreground }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.title
                font.pixelSize: 9
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
                width: Math.min(implicitWidth, 48)
                horizontalAlignment: Text.AlignHCenter
                color: tile.foreground
            }
        }
    }
}
