import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Gizmos
import Halcyonite.Panels

// "Plant Catalog": every plant as a card with its preview in its own pot,
// in three rows on a sideways strip; a card's plant sways while someone
// looks at it (the pointer on the card, or the keyboard's focus), and
// stands still otherwise: each preview is a web view, and eighteen of them
// drawing every frame kept the main thread too busy to answer a screen
// reader in time. A card gives the selected
// plant its style and pot; its "+" badge plants a new one of that style.
// The round chevrons page the strip by 420 while it overflows. The strip
// keeps its own measures; its paging commands are the window's panel
// editing cells; the rules are the editor's.
ColumnLayout {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    required property GardenInstanceEditor editor

    spacing: 10

    OptionTitle {
        title: "Plant Catalog"
        infoText: "Choose the plant style used by the selected planted slot."
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: 404

        HorizontalDragScrollView {
            id: strip
            objectName: "catalogStrip"
            anchors.fill: parent
            scrollDelta: root.windowState ? root.windowState.panelEditing.gardenCatalogScrollDelta : 0
            scrollCommandID: root.windowState ? root.windowState.panelEditing.gardenCatalogScrollCommandID : 0

            Item {
                implicitWidth: columns.implicitWidth + 4
                implicitHeight: 404
                Row {
                    id: columns
                    x: 2
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Repeater {
                        model: root.editor.catalogColumns
                        delegate: Column {
                            id: catalogColumn
                            required property var modelData
                            spacing: 10
                            Repeater {
                                model: catalogColumn.modelData
                                // Lines marked unqualified read ids outside this component. Qt 6.4's
                                // lint follows such reads only into components bound to their file,
                                // and binding them crashed Qt 6.4 in the animations of a closed view.
                                delegate: Item {
                                    required property var modelData
                                    width: 126
                                    height: 124
                                    CatalogCard {
                                        anchors.fill: parent
                                        visible: parent.modelData !== null && parent.modelData !== undefined
                                        entry: parent.modelData || ({})
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            visible: strip.metrics.showsPaging
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 2
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            CatalogChevron {
                objectName: "catalogBack"
                symbol: "chevron.left"
                label: "Scroll Plants Back"
                pressable: strip.metrics.canPageBack
                onActivated: root.editor.scrollCatalog(-420)
            }
            Item { Layout.fillWidth: true }
            CatalogChevron {
                objectName: "catalogForward"
                symbol: "chevron.right"
                label: "Scroll Plants Forward"
                pressable: strip.metrics.canPageForward
                onActivated: root.editor.scrollCatalog(420)
            }
        }
    }

    component CatalogChevron: StripChevron {
        width: 42
        symbolSize: 15
        fill: Appearance.selectedTabFill
        edge: Appearance.fieldOutline
        inkEnabled: Appearance.controlGlyph
        inkDisabled: Appearance.chevronDisabled
    }

    component CatalogCard: Pressable {
        id: card
        property var entry
        // The chosen style shows in the card's colours only, as it always
        // has; the reader hears the selected plant's style elsewhere.
        readonly property bool chosen: entry.raw === root.editor.selectedStyle
        readonly property bool lookedAt: pointer.hovered || card.activeFocus || addBadge.activeFocus
        objectName: "catalog:" + (entry.raw || "")
        activeFocusOnTab: visible
        text: "Choose " + (entry.name || "")
        description: "Gives the selected plant this style and its pot colour."
        onClicked: root.editor.chooseStyle(entry.raw) // qmllint disable unqualified
        background: Rectangle {
            radius: 10
            color: card.chosen ? Appearance.selectedPlantCardFill : Appearance.controlSurface
            border.width: 1
            border.color: card.chosen ? Appearance.selectedPlantCardEdge : Appearance.separator
        }
        HoverHandler { id: pointer; cursorShape: Qt.PointingHandCursor }

        Column {
            x: 8
            y: 8
            width: card.width - 16
            spacing: 6
            GardenPlantPreview {
                width: parent.width
                // 0.72 of the inner height, 66 to 92 points.
                height: Math.min(Math.max(0.72 * (card.height - 16), 66), 92)
                plant: card.entry.raw || "corgi"
                vaseColor: card.entry.tint || "white"
                breezePower: root.editor.breezePower // qmllint disable unqualified
                leafGrowthScale: 1.0
                renderMode: GardenPlantPreviewItem.Catalog
                animationsEnabled: card.lookedAt
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: card.entry.name || ""
                font: Appearance.captionStrongFont
                color: Appearance.listItemText
            }
        }

        Pressable {
            id: addBadge
            objectName: "addPlantOf:" + (card.entry.raw || "")
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: 22
            height: 22
            activeFocusOnTab: card.visible
            text: "Add " + (card.entry.name || "")
            description: "Plants a new one of this style and selects it."
            onClicked: root.editor.addPlant(card.entry.raw) // qmllint disable unqualified
            background: Rectangle {
                radius: 11
                color: Appearance.plantBadgeFill
                border.width: 1
                border.color: Appearance.plantEdge
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: "plus"
                size: 10
                color: Appearance.plantText
            }
        }
    }
}
