import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Main

// The save row: name field, "Save This Scene" and, on the Saved Scenes page,
// the import button; the validation line under them. Every rule is in
// SceneSaveModel, which both pages' rows share.
ColumnLayout {
    id: root
    property MainWindowState windowState
    property bool showsImportButton: false
    property real nameFieldWidth: 280
    readonly property SceneSaveModel model: windowState ? WindowModels.sceneSave(windowState) : null
    signal importRequested()

    spacing: 4

    RowLayout {
        spacing: 10
        CompactTextInput {
            id: nameField
            objectName: "sceneNameField"
            Layout.preferredWidth: root.nameFieldWidth
            text: root.model ? root.model.draft : ""
            placeholder: root.model ? root.model.placeholder : ""
            accessibleName: "Scene name"
            onEdited: t => root.model.draft = t
            onAccepted: root.model.save()
        }
        RowButton {
            objectName: "saveSceneButton"
            title: root.model ? root.model.buttonTitle : ""
            symbol: "arrow.triangle.2.circlepath"
            spinning: root.model !== null && root.model.isSaving
            enabled: root.model !== null && !root.model.isSaving
            ready: root.model !== null && root.model.isReady
            onActivated: root.model.save()
        }
        RowButton {
            objectName: "importScenesButton"
            visible: root.showsImportButton
            title: "Import .hyx"
            symbol: "square.and.arrow.down"
            plain: true
            onActivated: root.importRequested()
        }
        Item { Layout.fillWidth: true }
    }

    Text {
        objectName: "saveSceneValidation"
        visible: root.model !== null && root.model.validationMessage !== ""
        text: root.model ? root.model.validationMessage : ""
        textFormat: Text.PlainText
        font: Appearance.captionFont
        color: root.model && root.model.validationIsError ? Appearance.errorText : Appearance.captionText
    }

    // The save and import buttons: a rounded, outlined label; the save
    // button is "ready" (blue) when the name can be used, and still answers
    // when not, with the reason under the row.
    component RowButton: Pressable {
        id: button
        property string title
        property string symbol
        property bool ready: false
        property bool plain: false
        property bool spinning: false
        signal activated()
        readonly property color foreground: plain ? Appearance.buttonInk
                                                  : ready ? Appearance.textPrimary : Appearance.disabledText
        implicitWidth: label.implicitWidth + 24
        implicitHeight: label.implicitHeight + 14
        opacity: enabled ? 1 : 0.6
        text: title
        onClicked: activated()
        background: Rectangle {
            radius: 8
            color: button.plain ? Appearance.controlSurface
                                : button.ready ? Appearance.primaryButtonFill : Appearance.controlFill
            border.width: 1
            border.color: button.plain ? Appearance.separator
                                       : button.ready ? Appearance.primaryButtonEdge : Appearance.separator
        }
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                id: symbolIcon
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: 11
                color: button.foreground
                RotationAnimation on rotation {
                    running: button.spinning
                    loops: Animation.Infinite
                    from: 0; to: 360; duration: 1000
                    onStopped: symbolIcon.rotation = 0
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.title
                font: Appearance.captionStrongFont
                color: button.foreground
            }
        }
    }
}
