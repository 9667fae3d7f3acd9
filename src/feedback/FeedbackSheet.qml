import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Feedback

// The feedback form, 400 wide and as tall as its content: category chips, an
// optional e-mail address, the message and the submit button, replaced by a
// thank-you panel once the service accepted the feedback. Every rule is the
// model's (FeedbackSheetModel); this file lays it out in the colours of the
// current appearance.
//
// The presenter makes a new sheet for each presentation and closes it on
// `closeRequested` (the close button, "Done", Escape):
//
//     Popup { id: sheet; modal: true; visible: state.showFeedbackSheet
//             onClosed: state.showFeedbackSheet = false
//             contentItem: Loader { active: sheet.visible
//                 sourceComponent: FeedbackSheet { onCloseRequested: sheet.close() } } }
//
// Closing while a post runs does not stop the post; its answer reaches no one.
FocusScope {
    id: root

    // Put into the e-mail field each time the sheet comes on screen.
    property string prefillEmail
    // The client to post through; the application's when null.
    property FeedbackClient client: null
    readonly property alias model: sheetModel
    signal closeRequested()

    width: 400
    implicitWidth: 400
    implicitHeight: layout.implicitHeight
    height: implicitHeight

    readonly property color primary: Appearance.dark ? "white" : "black"
    readonly property color accentBlue: Appearance.accent
    readonly property color accentFill: Appearance.selectedChipFill
    readonly property color accentBlueLight: Appearance.selectedEdge
    readonly property color successGreen: Appearance.running
    readonly property color fieldFill: Appearance.fieldFill
    readonly property color fieldStroke: Appearance.separator
    readonly property color secondaryText: Appearance.quietValueText

    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Send Feedback")
    Accessible.description: qsTr("Help us improve Halcyonite")
    // The form has the keyboard as it comes up (its presenter gives it the
    // sheet's): a reader hears the named dialog, and Tab goes to its first
    // control.
    focus: true

    FeedbackSheetModel {
        id: sheetModel
        client: root.client
        prefillEmail: root.prefillEmail
    }

    Component.onCompleted: if (visible) sheetModel.shown()
    onVisibleChanged: if (visible) sheetModel.shown()
    Keys.onEscapePressed: root.closeRequested()
    // The form's default button: Return in the email field (or on the sheet)
    // sends, as Send would; once sent, Done closes. The feedback text takes
    // Return for its new lines, and a focused button presses itself.
    Keys.onReturnPressed: defaultAction()
    Keys.onEnterPressed: defaultAction()
    function defaultAction() {
        if (doneButton.visible)
            root.closeRequested()
        else if (sheetModel.canSubmit)
            sheetModel.submit()
    }

    Rectangle {
        anchors.fill: parent
        radius: Appearance.cardRadius
        color: Appearance.windowBackground
    }

    Column {
        id: layout
        width: parent.width
        spacing: 0

        Item {
            width: parent.width
            height: 16 + 24

            Pressable {
                id: closeButton
                objectName: "closeButton"
                x: parent.width - 16 - width
                y: 16
                width: 24
                height: 24
                text: qsTr("Close")
                // The plate's own edge is the keyboard's mark.
                showsFocusRing: false
                onClicked: root.closeRequested()
                background: Rectangle {
                    radius: 12
                    color: Appearance.controlFill
                    border.width: closeButton.activeFocus ? 2 : 0
                    border.color: root.accentBlueLight
                }

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    name: "xmark"
                    size: 12
                    color: root.secondaryText
                }
            }
        }

        Item {
            id: content
            x: 32
            width: parent.width - 64
            height: (sheetModel.submitted ? thanks.implicitHeight : form.implicitHeight) + 32
            // The sheet takes the thank-you panel's height at once; the form
            // fading out must not spill below it meanwhile.
            clip: true

            Column {
                id: form
                objectName: "form"
                width: parent.width
                spacing: 24
                opacity: sheetModel.submitted ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8

                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "bubble.left.fill"
                        size: 28
                        color: Appearance.feedbackLabelText
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Send Feedback")
                        font.family: Appearance.fontFamily
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        color: root.primary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Help us improve Halcyonite")
                        font: Appearance.titlePlainFont
                        color: root.secondaryText
                    }
                }

                Column {
                    width: parent.width
                    spacing: 14

                    // The chips fill the row, each given room for its label:
                    // equal thirds would set "Feature Request" smaller than
                    // its neighbours.
                    RowLayout {
                        id: chips
                        width: parent.width
                        spacing: 8

                        Repeater {
                            model: sheetModel.categories
                            FeedbackCategoryChip {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: implicitWidth
                                objectName: "chip-" + modelData.rawValue
                                label: modelData.label
                                symbol: modelData.symbol
                                // Lines marked unqualified read ids outside this component. Qt 6.4's
                                // lint follows such reads only into components bound to their file,
                                // and binding them crashed Qt 6.4 in the animations of a closed view.
                                selected: sheetModel.category === modelData.rawValue // qmllint disable unqualified
                                onClicked: sheetModel.category = modelData.rawValue // qmllint disable unqualified
                            }
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: emailInput.implicitHeight + 20
                        radius: 10
                        color: root.fieldFill
                        border.width: emailInput.activeFocus ? 2 : 1
                        border.color: emailInput.activeFocus ? root.accentBlueLight : root.fieldStroke
                        enabled: !sheetModel.isSubmitting
                        opacity: enabled ? 1 : 0.6

                        TextInput {
                            id: emailInput
                            objectName: "emailField"
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            verticalAlignment: TextInput.AlignVCenter
                            clip: true
                            selectByMouse: true
                            activeFocusOnTab: true
                            font: Appearance.titlePlainFont
                            color: root.primary
                            selectionColor: root.accentBlue
                            text: sheetModel.email
                            onTextEdited: sheetModel.email = text
                            Accessible.role: Accessible.EditableText
                            Accessible.name: qsTr("Email (optional)")
                        }
                        Text {
                            anchors.fill: emailInput
                            verticalAlignment: Text.AlignVCenter
                            visible: emailInput.text.length === 0
                            text: qsTr("Email (optional)")
                            font: emailInput.font
                            color: root.secondaryText
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: 120
                        radius: 10
                        color: root.fieldFill
                        border.width: messageEditor.activeFocus ? 2 : 1
                        border.color: messageEditor.activeFocus ? root.accentBlueLight : root.fieldStroke
                        enabled: !sheetModel.isSubmitting
                        opacity: enabled ? 1 : 0.6

                        // Only while the message holds no character at all; it
                        // takes no clicks, so they reach the editor below.
                        Text {
                            objectName: "messagePlaceholder"
                            x: 12
                            y: 10
                            width: parent.width - 24
                            visible: sheetModel.message.length === 0
                            text: qsTr("Describe your feedback...")
                            font: Appearance.titlePlainFont
                            color: root.secondaryText
                        }
                        Flickable {
                            id: messageScroll
                            anchors.fill: parent
                            anchors.leftMargin: 8
                            anchors.rightMargin: 8
                            anchors.topMargin: 6
                            anchors.bottomMargin: 6
                            clip: true
                            contentWidth: width
                            contentHeight: messageEditor.implicitHeight
                            boundsBehavior: Flickable.StopAtBounds
                            interactive: contentHeight > height

                            TextEdit {
                                id: messageEditor
                                objectName: "messageEditor"
                                width: messageScroll.width
                                height: Math.max(implicitHeight, messageScroll.height)
                                leftPadding: 4
                                topPadding: 4
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.Wrap
                                selectByMouse: true
                                activeFocusOnTab: true
                                font: Appearance.titlePlainFont
                                color: root.primary
                                selectionColor: root.accentBlue
                                text: sheetModel.message
                                onTextChanged: if (text !== sheetModel.message) sheetModel.message = text
                                onCursorRectangleChanged: {
                                    if (cursorRectangle.y < messageScroll.contentY)
                                        messageScroll.contentY = cursorRectangle.y
                                    else if (cursorRectangle.y + cursorRectangle.height > messageScroll.contentY + messageScroll.height)
                                        messageScroll.contentY = cursorRectangle.y + cursorRectangle.height - messageScroll.height
                                }
                                // Tab moves on (to Submit while there is something to
                                // send); the message itself takes no tabs.
                                Keys.onTabPressed: event => messageEditor.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                Keys.onBacktabPressed: event => emailInput.forceActiveFocus(Qt.BacktabFocusReason)
                                Accessible.role: Accessible.EditableText
                                Accessible.name: qsTr("Describe your feedback...")
                                Accessible.multiLine: true
                            }
                        }
                    }

                    Pressable {
                        id: submitButton
                        objectName: "submitButton"
                        readonly property bool live: sheetModel.canSubmit
                        readonly property color labelColor: live ? root.primary : Appearance.feedbackLabelText
                        width: parent.width
                        height: submitLabel.implicitHeight + 22
                        text: submitText.text
                        // Off while there is nothing to send or a post is under
                        // way, as it looks: Tab passes it by and a press does
                        // nothing. Qt 6.4 tells a screen reader no Qt Quick
                        // control is disabled, so a reader hears why in its
                        // description.
                        enabled: live
                        description: live || sheetModel.isSubmitting ? "" : qsTr("Write your feedback to send it.")
                        onClicked: sheetModel.submit()
                        showsFocusRing: false
                        background: Rectangle {
                            radius: 10
                            // Idle, the plate still shows where the button is: white vanishes
                            // on the light sheet, so the light appearance takes black.
                            color: submitButton.live ? root.accentFill : Appearance.controlFill
                            border.width: submitButton.activeFocus ? 2 : 0
                            border.color: root.accentBlueLight
                        }

                        Row {
                            id: submitLabel
                            anchors.centerIn: parent
                            spacing: 8

                            ActivitySpinner {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: sheetModel.isSubmitting
                                running: visible
                                color: root.primary
                            }
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !sheetModel.isSubmitting
                                name: "paperplane.fill"
                                size: 13
                                color: submitButton.labelColor
                            }
                            Text {
                                id: submitText
                                objectName: "submitText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: sheetModel.isSubmitting ? qsTr("Sending...") : qsTr("Submit")
                                font: Appearance.headlineFont
                                color: submitButton.labelColor
                            }
                        }
                    }
                }

                // Shown and removed at once, with no animation.
                Text {
                    objectName: "errorLine"
                    width: parent.width
                    visible: sheetModel.errorMessage !== ""
                    text: sheetModel.errorMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Appearance.bodyFont
                    color: Appearance.errorText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Column {
                id: thanks
                objectName: "thanks"
                width: parent.width
                spacing: 16
                opacity: sheetModel.submitted ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                onVisibleChanged: if (visible) doneButton.forceActiveFocus()

                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "checkmark.circle.fill"
                    size: 36
                    color: root.successGreen
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Thank You!")
                    font.family: Appearance.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: root.primary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Your feedback has been submitted.")
                    font: Appearance.titlePlainFont
                    color: root.secondaryText
                }
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: doneBackground.width
                    height: doneBackground.height + 4

                    // The padding and plate lie outside the button: only the
                    // word takes clicks.
                    Rectangle {
                        id: doneBackground
                        y: 4
                        width: doneButton.implicitWidth + 48
                        height: doneButton.implicitHeight + 16
                        radius: 10
                        color: Appearance.controlFill
                        border.width: doneButton.activeFocus ? 2 : 0
                        border.color: root.accentBlueLight

                        Pressable {
                            id: doneButton
                            objectName: "doneButton"
                            anchors.centerIn: parent
                            text: qsTr("Done")
                            // It takes the keyboard as the thanks come up:
                            // a reader hears them with it.
                            description: qsTr("Thank You! Your feedback has been submitted.")
                            // The plate's edge is the keyboard's mark.
                            showsFocusRing: false
                            onClicked: root.closeRequested()
                            contentItem: Text {
                                text: doneButton.text
                                font: Appearance.headlineFont
                                color: root.primary
                            }
                        }
                    }
                }
            }
        }
    }
}
