import QtQuick
import Halcyonite.Controls
import Halcyonite.Main

// One row of scene cards on the drag scroller, 245 high, cards 258 wide and
// 10 apart, with a chevron at each end that pages by 272 while the row
// overflows. A row shorter than the strip sits at the leading edge.
//
// A card deleted from its own Delete tile takes the keyboard's focus with it;
// the focus goes to the card that took its place, else the one before it,
// and when none is left the owner is told (`emptiedByDelete`), so a keyboard
// or a screen reader never stands nowhere after a delete. A renamed scene's
// card is made again (the list is in name order): the focus goes to the new
// card's Rename tile, where it stood.
Item {
    id: root
    required property SceneListModel scenes
    required property SceneLibraryModel library
    // The scene library store the cards read their scenes from.
    required property SceneLibraryStore sceneStore
    property int scrollCommandID: 0
    property real scrollDelta: 0
    readonly property alias metrics: strip.metrics
    signal exportRequested(string sceneId)
    signal emptiedByDelete()
    // The scene whose Delete tile was pressed last, and where its card stood
    // when it went.
    property string deletingSceneId
    property int deletedAt: -1
    // The scene whose Rename tile was pressed last.
    property string renamingSceneId

    // The card at `index` (clamped into the row) takes the focus; false when
    // the row is empty.
    function focusCard(index) {
        if (cards.count === 0)
            return false
        const card = cards.itemAt(Math.max(0, Math.min(index, cards.count - 1))) as SceneCardView
        return card !== null && card.takeFocus()
    }
    function focusAfterDelete() {
        const at = deletedAt
        deletedAt = -1
        // A model reset puts every card back at once: only a scene that is
        // gone moves the focus.
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i) as SceneCardView
            if (card !== null && card.card.sceneId === deletingSceneId)
                return
        }
        deletingSceneId = ""
        if (!focusCard(at))
            emptiedByDelete()
    }

    // After the rename sheet has closed: the renamed card's Rename tile
    // takes the focus, unless the keyboard has gone on somewhere shown.
    function focusAfterRename() {
        const sceneId = renamingSceneId
        renamingSceneId = ""
        const now = Window.activeFocusItem
        if (now && now !== Window.contentItem && now.visible)
            return
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i) as SceneCardView
            if (card !== null && card.card.sceneId === sceneId) {
                card.takeRenameFocus()
                return
            }
        }
    }

    function scroll(delta) {
        scrollDelta = delta
        scrollCommandID += 1
    }

    implicitHeight: 245
    implicitWidth: 300

    HorizontalDragScrollView {
        id: strip
        objectName: "sceneStrip"
        anchors.fill: parent
        scrollDelta: root.scrollDelta
        scrollCommandID: root.scrollCommandID

        // The row at its natural width; the scroller widens narrower
        // content to the viewport, so a short row sits at the leading edge.
        Item {
            implicitWidth: row.implicitWidth + 4
            implicitHeight: root.height
            Row {
                id: row
                x: 2
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Repeater {
                    id: cards
                    model: root.scenes
                    onItemAdded: (index, item) => {
                        const made = item as SceneCardView
                        if (made !== null && root.renamingSceneId !== "" && made.card.sceneId === root.renamingSceneId)
                            Qt.callLater(root.focusAfterRename)
                    }
                    onItemRemoved: (index, item) => {
                        const gone = item as SceneCardView
                        if (gone === null || gone.card.sceneId !== root.deletingSceneId || root.deletedAt >= 0)
                            return
                        root.deletedAt = index
                        // After the confirmation sheet has closed and given
                        // back whatever focus it held.
                        Qt.callLater(root.focusAfterDelete)
                    }
                    // Lines marked unqualified read ids outside this component. Qt 6.4's
                    // lint follows such reads only into components bound to their file,
                    // and binding them crashed Qt 6.4 in the animations of a closed view.
                    delegate: SceneCardView {
                        id: cardView
                        required property string sceneId
                        required property bool isApplied
                        required property bool isApplying
                        width: 258
                        card: SceneCardModel {
                            sceneLibrary: root.sceneStore // qmllint disable unqualified
                            sceneId: cardView.sceneId
                            isApplied: cardView.isApplied
                            isApplying: cardView.isApplying
                            isApplyEnabled: root.library !== null && !root.library.isAnyApplying // qmllint disable unqualified
                            isActionEnabled: root.library !== null && !root.library.isAnyApplying // qmllint disable unqualified
                        }
                        onApplyRequested: root.library.apply(sceneId) // qmllint disable unqualified
                        onRenameRequested: {
                            root.renamingSceneId = sceneId // qmllint disable unqualified
                            root.library.rename(sceneId) // qmllint disable unqualified
                        }
                        onExportRequested: root.exportRequested(sceneId) // qmllint disable unqualified
                        onDeleteRequested: {
                            root.deletingSceneId = sceneId // qmllint disable unqualified
                            root.library.remove(sceneId) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }

    StripChevron {
        objectName: "pageBack"
        visible: strip.metrics.showsPaging
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 4
        symbol: "chevron.left"
        label: "Scroll Back"
        pressable: strip.metrics.canPageBack
        onActivated: root.scroll(-272)
    }
    StripChevron {
        objectName: "pageForward"
        visible: strip.metrics.showsPaging
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 4
        symbol: "chevron.right"
        label: "Scroll Forward"
        pressable: strip.metrics.canPageForward
        onActivated: root.scroll(272)
    }
}
