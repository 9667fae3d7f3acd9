import QtQuick
import QtQuick.Controls

// A confirmation card shown over its window, the rest dimmed: open while
// `shown`, closed by Escape as by Cancel (`cancelRequested`). The owner
// lowers `shown` when the user answers.
//
//     ModalSheet { shown: model.asking; onCancelRequested: model.cancel()
//                  contentItem: ConfirmationCard { ... } }
Popup {
    id: sheet
    property bool shown
    signal cancelRequested()
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: null
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    // Closed by Escape: the same as Cancel.
    onClosed: if (shown) cancelRequested()
}
