import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Artwork

// The folders the user gave an icon, grouped by icon: Clear All and Reset
// Sizes, Resize All, then a card per icon that opens to its folders, each
// with its size and its Reset. A folder no longer where it was shows as
// missing. Every rule is FoldersPageModel's.
Rectangle {
    id: root
    required property FoldersPageModel page

    implicitHeight: column.implicitHeight + 48
    radius: 14
    color: Appearance.wellFill
    border.width: 1
    border.color: Appearance.controlEdge

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                SymbolIcon {
                    Layout.preferredWidth: 28
                    name: "checkmark.rectangle.stack"
                    size: 18
                    color: Appearance.systemAccentGlyph
                }
                Text {
                    text: "Applied Folder Icons"
                    font.family: Appearance.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Appearance.noticeText
                }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                visible: root.page.hasApplied
                spacing: 8
                Pill {
                    objectName: "clearAll"
                    symbol: "trash"
                    title: "Clear All"
                    fill: Appearance.destructivePillFill
                    ink: Appearance.destructivePillInk
                    onClicked: root.page.clearAllTapped()
                }
                Pill {
                    objectName: "resetSizes"
                    symbol: "arrow.counterclockwise"
                    title: "Reset Sizes"
                    fill: Appearance.controlFill
                    ink: Appearance.inactiveText
                    onClicked: root.page.resetAllSizes()
                }
                Item { Layout.fillWidth: true }
            }
        }

        Text {
            objectName: "emptyApplied"
            visible: !root.page.hasApplied
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            wrapMode: Text.WordWrap
            text: "No folder icons applied yet. Use the folder button on any card above to apply an icon."
            font: Appearance.bodyFont
            color: Appearance.placeholderText
        }

        ColumnLayout {
            visible: root.page.hasApplied
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 6
            Text {
                text: "Resize All"
                font: Appearance.captionStrongFont
                color: Appearance.inactiveText
            }
            FolderIconScaleSlider {
                objectName: "resizeAll"
                Layout.fillWidth: true
                page: root.page
                scale: root.page.resizeAllScale
                accessibleName: "Resize All"
                onCommitted: s => root.page.resizeAll(s)
            }
        }

        Repeater {
            model: root.page.appliedGroups
            Rectangle {
                id: group
                required property var modelData
                objectName: "group:" + modelData.iconId
                // Lines marked unqualified read ids outside this component. Qt 6.4's
                // lint follows such reads only into components bound to their file,
                // and binding them crashed Qt 6.4 in the animations of a closed view.
                readonly property bool expanded: root.page.expandedGroups.indexOf(modelData.iconId) >= 0 // qmllint disable unqualified
                Layout.fillWidth: true
                implicitHeight: groupColumn.implicitHeight
                radius: 10
                color: Appearance.wellFill
                border.width: 1
                border.color: Appearance.wellFill

                ColumnLayout {
                    id: groupColumn
                    width: group.width
                    spacing: 0

                    Pressable {
                        objectName: "groupHeader"
                        Layout.fillWidth: true
                        implicitHeight: header.implicitHeight + 24
                        text: group.modelData.name + ", " + group.modelData.count
                        description: group.expanded ? "Hides its folders." : "Shows its folders."
                        onClicked: root.page.toggleGroup(group.modelData.iconId) // qmllint disable unqualified
                        // Only the shape the keyboard's ring follows: the
                        // group's rounded corners.
                        background: Rectangle { radius: 10; color: "transparent" }
                        RowLayout {
                            id: header
                            x: 14
                            y: 12
                            width: parent.width - 28
                            spacing: 10
                            Image {
                                visible: group.modelData.thumbnail !== ""
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                                source: group.modelData.thumbnail
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 56
                                sourceSize.height: 56
                            }
                            ColumnLayout {
                                spacing: 1
                                Text {
                                    text: group.modelData.name
                                    textFormat: Text.PlainText
                                    font: Appearance.titleStrongFont
                                    color: Appearance.listItemText
                                }
                                Text {
                                    objectName: "groupCount"
                                    text: group.modelData.count
                                    font: Appearance.captionPlainFont
                                    color: Appearance.placeholderText
                                }
                            }
                            Item { Layout.fillWidth: true }
                            Pill {
                                objectName: "resetGroup"
                                title: "Reset"
                                fill: Appearance.controlFill
                                ink: Appearance.quietValueText
                                accessibleName: "Reset " + group.modelData.name
                                onClicked: root.page.resetGroup(group.modelData.iconId) // qmllint disable unqualified
                            }
                            SymbolIcon {
                                name: group.expanded ? "chevron.up" : "chevron.down"
                                size: 10
                                color: Appearance.disabledGlyph
                            }
                        }
                    }

                    ColumnLayout {
                        visible: group.expanded
                        Layout.fillWidth: true
                        Layout.leftMargin: 10
                        Layout.rightMargin: 10
                        Layout.bottomMargin: 10
                        spacing: 2
                        Repeater {
                            model: group.expanded ? group.modelData.rows : []
                            ColumnLayout {
                                id: folderRow
                                required property var modelData
                                objectName: "folder:" + modelData.name
                                Layout.fillWidth: true
                                Layout.leftMargin: 10
                                Layout.rightMargin: 10
                                Layout.topMargin: 6
                                Layout.bottomMargin: 6
                                spacing: 4
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 10
                                    // The folder as a file manager shows it now: its
                                    // icon at the size drawn, else a plain folder.
                                    Item {
                                        Layout.preferredWidth: 22
                                        Layout.preferredHeight: 22
                                        Image {
                                            objectName: "folderIcon"
                                            anchors.fill: parent
                                            visible: folderRow.modelData.icon !== ""
                                            source: folderRow.modelData.icon
                                            fillMode: Image.Stretch
                                            sourceSize.width: 44
                                            sourceSize.height: 44
                                        }
                                        SymbolIcon {
                                            anchors.fill: parent
                                            visible: folderRow.modelData.icon === ""
                                            name: folderRow.modelData.missing ? "questionmark.folder" : "folder"
                                            size: 18
                                            color: folderRow.modelData.missing
                                                   ? Appearance.destructiveText
                                                   : Appearance.rowActionGlyph
                                        }
                                    }
                                    Text {
                                        text: folderRow.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideMiddle
                                        Layout.fillWidth: true
                                        font: Appearance.bodyFont
                                        color: folderRow.modelData.missing ? Appearance.destructiveText
                                                                           : Appearance.textSecondary
                                    }
                                    Text {
                                        objectName: "missing"
                                        visible: folderRow.modelData.missing
                                        text: "Missing"
                                        font: Appearance.footnoteFont
                                        color: Appearance.destructiveCaption
                                    }
                                    Pill {
                                        objectName: "resetFolder"
                                        title: "Reset"
                                        small: true
                                        fill: Appearance.wellFill
                                        ink: Appearance.placeholderText
                                        accessibleName: "Reset " + folderRow.modelData.name
                                        onClicked: root.page.resetFolder(folderRow.modelData.path) // qmllint disable unqualified
                                    }
                                }
                                FolderIconScaleSlider {
                                    visible: !folderRow.modelData.missing
                                    Layout.fillWidth: true
                                    page: root.page // qmllint disable unqualified
                                    scale: folderRow.modelData.scale
                                    accessibleName: "Icon size of " + folderRow.modelData.name
                                    onCommitted: s => root.page.commitScale(folderRow.modelData.path, s)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    component Pill: Pressable {
        id: pill
        property string symbol
        property string title
        property string accessibleName: title
        property color ink
        property color fill
        property bool small: false
        implicitWidth: pillRow.implicitWidth + (small ? 16 : (symbol !== "" ? 24 : 20))
        implicitHeight: pillRow.implicitHeight + (small ? 8 : (symbol !== "" ? 12 : 10))
        text: title
        Accessible.name: accessibleName
        // The plate's own edge is the keyboard's mark.
        showsFocusRing: false
        background: Rectangle {
            radius: pill.small ? 5 : (pill.symbol !== "" ? 8 : 6)
            color: pill.fill
            border.width: pill.activeFocus ? 2 : 0
            border.color: Appearance.effectAccent
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 5
            SymbolIcon {
                visible: pill.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: pill.symbol
                size: 10
                color: pill.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: pill.title
                font.family: Appearance.fontFamily
                font.pixelSize: pill.small ? 10 : (pill.symbol !== "" ? 11 : 11)
                font.weight: Font.DemiBold
                color: pill.ink
            }
        }
    }
}
