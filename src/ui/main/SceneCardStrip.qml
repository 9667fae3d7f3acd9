import QtQuick
import Halcyonite.Controls
import Halcyonite.Main

// One row of scene cards on the drag scroller, 245 high, cards 258 wide and
// 10 apart, with a chevron at each end that pages by 272 while the row
// overflows. A row shorter than the strip sits at the leading edge.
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
                    model: root.scenes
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
                        onRenameRequested: root.library.rename(sceneId) // qmllint disable unqualified
                        onExportRequested: root.exportRequested(sceneId) // qmllint disable unqualified
                        onDeleteRequested: root.library.remove(sceneId) // qmllint disable unqualified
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
