import QtQuick
import Halcyonite.Controls

// One icon of the catalogue: its name and the apply button over its
// picture, or a faint field until the picture is here (with a spinner while
// it is on its way, or a plain line and Retry when its download failed). The card rises a little under the pointer; pointing at
// the apply button shows how to choose folders, or why it is off. The
// button asks for folders (`applyRequested`) only when the picture is here.
Item {
    id: root
    property string iconId
    property string name
    property string imageSource
    property bool canApply
    // A picture is on its way.
    property bool waiting: true
    // Why the apply button is off ("" when on or waiting).
    property string unavailableReason
    // Why no picture will come ("" while one may): its download failed.
    property string failureText
    signal applyRequested()
    signal retryRequested()

    readonly property bool hovered: cardHover.hovered || apply.hovered
    z: hovered ? 1 : 0

    Rectangle {
        id: card
        width: root.width
        height: bar.height + root.width * 0.72
        radius: 12
        clip: true
        color: "transparent"
        scale: root.hovered ? 1.02 : 1.0
        Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.OutBack; easing.overshoot: 0.6 } }

        HoverHandler { id: cardHover }

        Rectangle {
            id: bar
            width: parent.width
            height: Math.max(nameText.implicitHeight, apply.implicitHeight) + 18
            color: Appearance.wellFill
            Text {
                id: nameText
                objectName: "iconName"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: apply.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: root.name
                textFormat: Text.PlainText
                // The bar was laid out for a narrower face than the desktop's
                // usual one: at the window's opening width the longest names
                // ("Mesopotamian Cylinder") came a few points short and were
                // cut. A long name steps down to 11 pixels before it is cut.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 11
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Appearance.titleStrongFont
                color: Appearance.descriptionText
            }
            Pressable {
                id: apply
                objectName: "applyButton"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: applySymbol.implicitWidth + 16
                implicitHeight: applySymbol.implicitHeight + 10
                width: implicitWidth
                height: implicitHeight
                text: "Apply " + root.name
                description: root.unavailableReason !== "" ? root.unavailableReason : "Apply to your selected folders"
                // Still a stop while off, so a screen reader can say why.
                onClicked: if (root.canApply) root.applyRequested()
                // The plate's own edge is the keyboard's mark.
                showsFocusRing: false
                background: Rectangle {
                    radius: 6
                    color: apply.hovered ? Appearance.hoverFill : Appearance.controlFill
                    border.width: apply.activeFocus ? 2 : 0
                    border.color: Appearance.effectAccent
                }
                HoverHandler { cursorShape: root.canApply ? Qt.PointingHandCursor : Qt.ArrowCursor }
                SymbolIcon {
                    id: applySymbol
                    anchors.centerIn: parent
                    name: "folder.badge.plus"
                    size: 14
                    color: root.canApply ? (apply.hovered ? Appearance.applyGlyphHovered : Appearance.applyGlyph)
                                         : Appearance.strongSeparator
                }
            }
        }

        Item {
            objectName: "imageArea"
            y: bar.height
            width: parent.width
            height: root.width * 0.72
            Image {
                objectName: "iconImage"
                anchors.fill: parent
                visible: root.imageSource !== ""
                source: root.imageSource
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                clip: true
            }
            Rectangle {
                anchors.fill: parent
                visible: root.imageSource === ""
                color: Appearance.wellFill
                ActivitySpinner {
                    objectName: "placeholderSpinner"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: root.waiting
                    running: parent.visible && root.waiting
                }
                Column {
                    objectName: "downloadFailure"
                    anchors.centerIn: parent
                    width: parent.width - 24
                    spacing: 8
                    visible: root.failureText !== ""
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.failureText
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: Appearance.captionFont
                        color: Appearance.descriptionText
                    }
                    Pressable {
                        id: retry
                        objectName: "retryButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        implicitWidth: retryLabel.implicitWidth + 20
                        implicitHeight: retryLabel.implicitHeight + 10
                        text: "Retry"
                        description: "Download the icons that failed again"
                        onClicked: root.retryRequested()
                        // The plate's own edge is the keyboard's mark.
                        showsFocusRing: false
                        background: Rectangle {
                            radius: 6
                            color: retry.hovered ? Appearance.hoverFill : Appearance.controlFill
                            border.width: retry.activeFocus ? 2 : 1
                            border.color: retry.activeFocus ? Appearance.effectAccent : Appearance.controlEdge
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        Text {
                            id: retryLabel
                            anchors.centerIn: parent
                            text: retry.text
                            font: Appearance.captionFont
                            color: Appearance.textPrimary
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: root.hovered ? Appearance.guideLine : Appearance.controlEdge
        }
    }

    // How to choose folders, above the card's top-right corner.
    Rectangle {
        objectName: "applyHint"
        visible: opacity > 0
        opacity: apply.hovered ? 1 : 0
        scale: apply.hovered ? 1 : 0.85
        transformOrigin: Item.BottomRight
        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        x: root.width - width + 4
        y: -44
        z: 100
        width: hint.implicitWidth + 22
        height: hint.implicitHeight + 16
        radius: 7
        color: Appearance.folderHintBackground
        Column {
            id: hint
            x: 11
            y: 8
            spacing: 3
            Text {
                text: root.unavailableReason !== "" ? root.unavailableReason : "Apply to your selected folders"
                font: Appearance.captionFont
                color: Appearance.folderHintText
            }
            Row {
                visible: root.unavailableReason === ""
                Repeater {
                    // The dialog's own keys: Ctrl adds a folder, Shift a range.
                    model: [["Hold ", false], ["Ctrl", true], [" for multiple, ", false], ["Shift", true],
                            [" for range", false]]
                    Text {
                        required property var modelData
                        text: modelData[0]
                        font.family: Appearance.fontFamily
                        font.pixelSize: 10
                        font.weight: modelData[1] ? Font.DemiBold : Font.Normal
                        color: Appearance.folderHintDetailText
                    }
                }
            }
        }
    }
}
