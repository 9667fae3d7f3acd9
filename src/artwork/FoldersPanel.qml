import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Artwork

// The folders page: the category filter row, one section of icon cards per
// shown category, and the applied icons below, with a button that jumps
// there while they are out of sight. Coming on screen starts the
// catalogue's downloads once a run. Every rule is FoldersPageModel's.
Item {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    // While the jump button's scroll runs.
    readonly property bool scrolling: jump.running

    FoldersPageModel { id: page }
    Component.onCompleted: page.startLoadingPass()

    Flickable {
        id: scroller
        objectName: "foldersScroll"
        anchors.fill: parent
        // The view ends above the jump button, which sits in the page's
        // bottom margin: floated over the view it covered the titles of the
        // cards under it (on a small window, as the page opened) and, on a
        // view tall enough that it still showed at the page's end, the last
        // of the page. The margin stays while the button is away, so the
        // view does not grow and shrink as the button comes and goes.
        anchors.bottomMargin: jumpButton.implicitHeight + jumpButton.restingGap + jumpButton.clearance
        contentWidth: width
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Tab walks on into the cards below the view: it follows.
        FocusScrollFollower { flickable: scroller }
        NumberAnimation on contentY {
            id: jump
            running: false
            duration: 300
            easing.type: Easing.InOutQuad
            // The page may have grown meanwhile (a group laid out late).
            onFinished: scroller.contentY = root.appliedTop()
        }

        ColumnLayout {
            id: content
            x: 28
            width: Math.max(0, scroller.width - 56)
            spacing: 28

            Item { implicitHeight: 2 }

            // Why no picture will come, and where to name a server.
            Text {
                objectName: "downloadServerNotice"
                Layout.fillWidth: true
                visible: page.downloadServerMissing
                text: page.downloadServerNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Appearance.bodyPlainFont
                color: Appearance.shortcutHintText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                // Hidden, it is out of the reader's tree (a label with no
                // place on the screen).
                Accessible.ignored: !visible
            }

            // What went wrong with the folder list or the last change; a
            // change that could not be saved is said here, never shown done.
            Text {
                objectName: "folderStatus"
                Layout.fillWidth: true
                visible: text !== ""
                text: page.statusText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Appearance.bodyPlainFont
                color: Appearance.descriptionText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
            }

            // The filter row.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Pressable {
                    objectName: "allCategories"
                    implicitWidth: allRow.implicitWidth + 24
                    implicitHeight: allRow.implicitHeight + 16
                    text: page.anyHidden ? "Show All" : "Hide All"
                    onClicked: page.toggleAllCategories()
                    background: Rectangle {
                        radius: 10
                        color: Appearance.systemAccentTint
                    }
                    Row {
                        id: allRow
                        anchors.centerIn: parent
                        spacing: 4
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: page.anyHidden ? "eye" : "eye.slash"
                            size: 10
                            color: Appearance.systemAccent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.anyHidden ? "Show All" : "Hide All"
                            font: Appearance.captionStrongFont
                            color: Appearance.systemAccent
                        }
                    }
                }
                Flickable {
                    id: chipRow
                    Layout.fillWidth: true
                    implicitHeight: chips.implicitHeight + 4
                    contentWidth: chips.implicitWidth + 4
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    // The row is wider than a small window: the chip Tab
                    // reaches slides into sight.
                    FocusScrollFollower { flickable: chipRow }
                    Row {
                        id: chips
                        x: 2
                        y: 2
                        spacing: 8
                        Repeater {
                            model: page.categories
                            FolderCategoryChip {
                                required property var modelData
                                objectName: "category:" + modelData.title
                                title: modelData.title
                                symbol: modelData.symbol
                                hidden: modelData.hidden
                                // Lines marked unqualified read ids outside this component. Qt 6.4's
                                // lint follows such reads only into components bound to their file,
                                // and binding them crashed Qt 6.4 in the animations of a closed view.
                                onToggled: page.toggleCategory(modelData.title) // qmllint disable unqualified
                            }
                        }
                    }
                }
            }

            // The catalogue, a section per shown category.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 36
                Repeater {
                    model: page.sections
                    ColumnLayout {
                        id: section
                        required property var modelData
                        objectName: "section:" + modelData.title
                        Layout.fillWidth: true
                        spacing: 18
                        RowLayout {
                            spacing: 10
                            SymbolIcon {
                                Layout.preferredWidth: 28
                                name: section.modelData.symbol
                                size: 18
                                color: Appearance.systemAccentGlyph
                            }
                            Text {
                                text: section.modelData.title
                                textFormat: Text.PlainText
                                font.family: Appearance.fontFamily
                                font.pixelSize: 20
                                font.weight: Font.DemiBold
                                color: Appearance.noticeText
                            }
                        }
                        // Four cards a row, as wide as the row allows.
                        Grid {
                            id: cards
                            readonly property real cardWidth: Math.max(10, (section.width - 3 * columnSpacing) / 4)
                            Layout.fillWidth: true
                            columns: 4
                            columnSpacing: 16
                            rowSpacing: 18
                            Repeater {
                                model: section.modelData.icons
                                FolderIconCard {
                                    required property var modelData
                                    objectName: "icon:" + modelData.id
                                    // Lines marked unqualified read ids outside this component. Qt 6.4's
                                    // lint follows such reads only into components bound to their file,
                                    // and binding them crashed Qt 6.4 in the animations of a closed view.
                                    width: cards.cardWidth // qmllint disable unqualified
                                    height: cards.cardWidth * 0.94 // qmllint disable unqualified
                                    iconId: modelData.id
                                    name: modelData.name
                                    imageSource: page.imagesRevision >= 0 ? page.imageUrl(modelData.id) : "" // qmllint disable unqualified
                                    canApply: page.imagesRevision >= 0 && page.canApply(modelData.id) // qmllint disable unqualified
                                    waiting: page.imagesRevision >= 0 && page.isWaiting(modelData.id) // qmllint disable unqualified
                                    unavailableReason: page.imagesRevision >= 0 // qmllint disable unqualified
                                                       ? page.applyUnavailableReason(modelData.id) : ""
                                    failureText: page.imagesRevision >= 0 // qmllint disable unqualified
                                                 ? page.downloadFailureText(modelData.id) : ""
                                    onRetryRequested: page.retryDownloads() // qmllint disable unqualified
                                    onApplyRequested: page.chooseFoldersAndApply(modelData.id) // qmllint disable unqualified
                                }
                            }
                        }
                    }
                }
            }

            AppliedFolderIcons {
                id: applied
                objectName: "appliedSection"
                Layout.fillWidth: true
                page: page
            }

            Item { implicitHeight: 20 }
        }
    }

    // Seen once its top comes within its own height and 400 points of the
    // top of the view.
    readonly property bool appliedSectionVisible: applied.y - scroller.contentY < applied.height + 400

    Pressable {
        id: jumpButton
        objectName: "jumpToApplied"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Its distance from the page's bottom while shown, and from the
        // view above it.
        readonly property real restingGap: 20
        readonly property real clearance: 8
        anchors.bottomMargin: root.appliedSectionVisible ? -height : restingGap
        opacity: root.appliedSectionVisible ? 0 : 1
        visible: opacity > 0
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        z: 999
        implicitWidth: jumpRow.implicitWidth + 32
        implicitHeight: jumpRow.implicitHeight + 20
        text: "Applied Folder Icons"
        onClicked: root.jumpToApplied()
        background: Rectangle {
            radius: 10
            color: Appearance.floatingButtonBackground
        }
        Row {
            id: jumpRow
            anchors.centerIn: parent
            spacing: 6
            readonly property color ink: Appearance.descriptionText
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "checkmark.rectangle.stack"; size: 12; color: jumpRow.ink }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Applied Folder Icons"
                font: Appearance.bodyStrongFont
                color: jumpRow.ink
            }
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow.down"; size: 10; color: jumpRow.ink }
        }
    }

    // Where the view shows the applied section at its top, or as near as
    // the page's end allows.
    function appliedTop() {
        return Math.max(0, Math.min(applied.y, scroller.contentHeight - scroller.height))
    }
    function jumpToApplied() {
        jump.to = appliedTop()
        jump.start()
    }

    ModalSheet {
        objectName: "clearAllSheet"
        shown: page.showClearAllConfirmation
        onCancelRequested: page.cancelClearAll()
        contentItem: ConfirmationCard {
            title: "Clear All Folder Icons"
            question: "This will remove all custom icons and restore the default folder appearance."
            confirmTitle: "Clear All"
            confirmStyle: "prominentRed"
            onCancelled: page.cancelClearAll()
            onConfirmed: page.confirmClearAll()
            DontAskAgainRow {
                label: "Don't ask me again"
                isOn: page.clearAllDontAskAgain
                onToggled: on => page.clearAllDontAskAgain = on
            }
        }
    }
}
