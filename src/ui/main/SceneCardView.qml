import QtQuick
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
    signal applyRequested()
    signal renameRequested()
    signal exportRequested()
    signal deleteRequested()

    objectName: "sceneCard"
    implicitWidth: 4 * 52 + 3 * 7 + 20
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Appearance.controlSurface
    border.width: 1
    border.color: Appearance.separator
    Accessible.role: Accessible.Grouping
    Accessible.name: card.name

    // The keyboard's focus on the card: its Delete tile, where the focus
    // stood on the card it replaces, or the first tile that can act.
    function takeFocus() {
        for (const tile of [deleteTile, applyTile, renameTile, exportTile]) {
            if (tile.enabled) {
                tile.forceActiveFocus(Qt.OtherFocusReason)
                return true
            }
        }
        return false
    }

    // The keyboard's focus on the card's Rename tile, where it stood on the
    // card a rename replaced.
    function takeRenameFocus() {
        if (!renameTile.enabled)
            return takeFocus()
        renameTile.forceActiveFocus(Qt.OtherFocusReason)
        return true
    }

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
                    GradientStop { position: 0; color: Appearance.controlFill }
                    GradientStop { position: 1; color: Appearance.wellFill }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 20; height: 18; name: "photo"; size: 16; color: Appearance.disabledTileText }
                    Text { text: "No Preview"; font.pixelSize: 11; font.weight: Font.DemiBold; color: Appearance.disabledTileText }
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
                color: Appearance.previewLabelFill
                Text {
                    id: detail
                    objectName: "sceneDetail"
                    anchors.centerIn: parent
                    text: root.card.detailText
                    font.family: Appearance.monospaceFamily
                    font.pixelSize: 8
                    font.weight: Font.DemiBold
                    color: Appearance.previewLabelText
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
            color: Appearance.textPrimary
        }
        Text {
            text: root.card.dateText
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Appearance.hintText
        }

        Row {
            spacing: 7
            Tile {
                id: applyTile
                objectName: "applyTile"
                kind: root.card.applyKind
                pressable: root.card.applyPressable
                symbol: root.card.applyIcon
                title: root.card.applyTitle
                spinning: root.card.applySpinning
                sceneName: root.card.name
                onActivated: root.applyRequested()
            }
            Tile { id: renameTile; objectName: "renameTile"; sceneName: root.card.name; symbol: "pencil"; title: "Rename"; pressable: root.card.isActionEnabled; onActivated: root.renameRequested() }
            Tile { id: exportTile; objectName: "exportTile"; sceneName: root.card.name; symbol: "square.and.arrow.up"; title: "Export"; pressable: root.card.isActionEnabled; onActivated: root.exportRequested() }
            Tile { id: deleteTile; objectName: "deleteTile"; sceneName: root.card.name; symbol: "trash"; title: "Delete"; pressable: root.card.isActionEnabled; onActivated: root.deleteRequested() }
        }
    }

    component Tile: Pressable {
        id: tile
        property string kind: "secondary"
        property bool pressable
        property string symbol
        property string title
        // The scene the tile acts on, for a screen reader.
        property string sceneName
        property bool spinning: false
        signal activated()
        readonly property color foreground: kind === "applied" ? Appearance.appliedText
                                            : !pressable ? Appearance.disabledTileAction
                                            : kind === "primary" ? Appearance.tileTextStrong : Appearance.tileText
        width: 52; height: 42
        // The tile's word first, as it shows, then the scene it acts on: a
        // reader moving from card to card hears which scene each is for.
        Accessible.name: sceneName !== "" ? title + " " + sceneName : title
        // A tile that cannot act now (a card being applied) takes no
        // click, key or Tab.
        enabled: pressable
        text: title
        onClicked: activated()
        background: Rectangle {
            radius: 7
            color: tile.kind === "applied" ? Appearance.appliedFill
                   : !tile.pressable ? Appearance.wellFill
                   : tile.kind === "primary" ? Appearance.selectedButtonFill
                   : Appearance.controlSurface
            border.width: 1
            border.color: tile.kind === "applied" ? Appearance.appliedEdge
                          : tile.kind === "primary" && tile.pressable ? Appearance.primaryButtonEdge : Appearance.separator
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
