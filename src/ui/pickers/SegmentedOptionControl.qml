import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers

// One row of tiles, one per case of an option enumeration; the tile of the
// selection is highlighted. `member` names the control (e.g.
// "NetShapeSegmentedControl"); the selection is the case's raw value, either
// held here or bound to the settings through `store` and `settingsKey` or
// `target` and `targetProperty` (see SegmentedOptionModel). Every click
// writes, also on the selected tile. Tab reaches the tiles; arrows move,
// Space, Return or Enter picks. A screen reader hears radio buttons in a
// group named `groupName`, the title the row shows above the tiles, which
// it says as the focus comes into the group ("30, not selected radio
// button" alone left a reader guessing what the numbers were).
GridLayout {
    id: root

    property string groupName
    Accessible.role: Accessible.Grouping
    Accessible.name: groupName

    property alias member: options.member
    property alias selection: options.selection
    property alias store: options.store
    property alias settingsKey: options.settingsKey
    property alias target: options.target
    property alias targetProperty: options.targetProperty
    readonly property SegmentedOptionModel model: options
    signal picked(string value)

    columns: Math.max(1, options.columns)
    columnSpacing: 8
    rowSpacing: 8

    SegmentedOptionModel {
        id: options
        dark: Appearance.dark
        onPicked: value => root.picked(value)
    }

    Repeater {
        model: options
        // Lines marked unqualified read ids outside this component. Qt 6.4's
        // lint follows such reads only into components bound to their file,
        // and binding them crashed Qt 6.4 in the animations of a closed view.
        delegate: PressableRadio {
            id: tile

            required property int index
            required property string value
            required property string label
            required property string symbol
            required property bool selected
            required property url preview
            readonly property color ink: selected ? options.selectedText : options.unselectedText // qmllint disable unqualified
            readonly property string layoutKind: options.layout // qmllint disable unqualified

            objectName: "segment_" + value
            Layout.fillWidth: true
            // Equal preferred widths make the tiles share the row equally.
            Layout.preferredWidth: 10
            Layout.minimumWidth: 10
            implicitHeight: layoutKind === "gridTile" ? Math.max(40, content.implicitHeight)
                            : content.implicitHeight + 2 * (layoutKind === "symbolColumn" ? 8
                                                           : layoutKind === "wideSymbolRow" ? 7 : 6)
            text: label
            checked: selected
            onClicked: options.choose(index) // qmllint disable unqualified
            Keys.onRightPressed: root.focusTile(index + 1) // qmllint disable unqualified
            Keys.onLeftPressed: root.focusTile(index - 1) // qmllint disable unqualified
            Keys.onDownPressed: root.focusTile(index + root.columns) // qmllint disable unqualified
            Keys.onUpPressed: root.focusTile(index - root.columns) // qmllint disable unqualified

            // The selected tile's own border is already the pale accent: the
            // keyboard's tile takes a wider edge in the deep one, in place of
            // the ring.
            showsFocusRing: false
            background: Rectangle {
                radius: 8
                color: tile.selected ? options.selectedFill : options.unselectedFill // qmllint disable unqualified
                border.width: tile.activeFocus ? 2 : 1
                border.color: tile.activeFocus ? Appearance.systemAccent
                                               : tile.selected ? options.selectedBorder : options.unselectedBorder // qmllint disable unqualified
            }
            Item {
                id: content
                anchors.fill: parent
                anchors.leftMargin: tile.layoutKind === "compactSymbolRow" ? 2
                                    : tile.layoutKind === "wideSymbolRow" ? 10 : 0
                anchors.rightMargin: anchors.leftMargin
                implicitHeight: tile.layoutKind === "symbolColumn" || tile.layoutKind === "gridTile"
                                ? column.implicitHeight
                                : tile.layoutKind === "previewRow" ? 64 : row.implicitHeight

                // Symbol above text: the glyph source and the shape grid.
                Column {
                    id: column
                    visible: tile.layoutKind === "symbolColumn" || tile.layoutKind === "gridTile"
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 4
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: tile.symbol
                        size: 13
                        height: tile.layoutKind === "gridTile" ? 14 : implicitHeight
                        color: tile.ink
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.label
                        color: tile.ink
                        font.family: Appearance.fontFamily
                        font.pixelSize: tile.layoutKind === "gridTile" ? 10 : 11
                        font.weight: Font.DemiBold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                        maximumLineCount: 1
                    }
                }

                // Symbol (or preview) beside text, or text alone.
                Row {
                    id: row
                    visible: !column.visible
                    anchors.centerIn: parent
                    spacing: tile.layoutKind === "frameRateText" ? 4 : 6
                    readonly property bool hasSymbol: tile.symbol !== "" && tile.layoutKind !== "text"
                                                      && tile.layoutKind !== "frameRateText"

                    Image {
                        objectName: "preview"
                        visible: tile.layoutKind === "previewRow" && String(tile.preview) !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: visible ? 64 : 0
                        height: 64
                        source: tile.preview
                        // Drawn at twice its size, so it stays sharp on a
                        // doubled screen and is not shrunk from a large picture.
                        sourceSize.width: 128
                        sourceSize.height: 128
                        fillMode: Image.PreserveAspectFit
                    }
                    SymbolIcon {
                        objectName: "symbol"
                        visible: row.hasSymbol && !(tile.layoutKind === "previewRow" && String(tile.preview) !== "")
                        anchors.verticalCenter: parent.verticalCenter
                        name: tile.symbol
                        size: tile.layoutKind === "previewRow" ? 40
                              : tile.layoutKind === "compactSymbolRow" ? 10 : 11
                        color: tile.ink
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        // The compact row keeps one line, shrinking to 0.72
                        // of its size before it would overflow the tile.
                        width: Math.min(implicitWidth, content.width - (row.hasSymbol ? 16 : 0))
                        text: tile.label
                        color: tile.ink
                        font: Appearance.captionStrongFont
                        fontSizeMode: tile.layoutKind === "compactSymbolRow" ? Text.HorizontalFit : Text.FixedSize
                        minimumPixelSize: 8
                        maximumLineCount: 1
                    }
                }
            }
        }
    }

    function focusTile(row) {
        if (row < 0 || row >= options.count)
            return
        for (let i = 0; i < children.length; ++i) {
            if (children[i].index === row && children[i].value !== undefined) {
                children[i].forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
}
