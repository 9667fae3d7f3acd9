import QtQuick
import QtQuick.Dialogs
import Halcyonite.Controls

// A colour well: a plate of the bound colour, with an edge that stands out
// from the card whatever the colour (SwatchEdge), that opens Qt Quick's colour
// dialog on a press (a click, Space, Return or Enter). The dialog has no buttons and is
// drawn by Qt Quick, not by the desktop, so every change the user makes in it
// arrives at once: each is sent with `picked` for the caller to store, as
// many times as the dialog reports one while the user drags. Without a width
// or height it fills what its container gives it.
//
//     CompactColorSwatch { color: store.tint; onPicked: c => store.tint = c }
Pressable {
    id: root

    property color color: "white"
    // What the well is drawn on, for its edge (SwatchEdge): the cards are
    // white in the light appearance and near the window's colour in the dark.
    property color backdrop: Appearance.dark ? Appearance.windowBackground : "white"
    property string accessibleName: "Colour"
    readonly property alias dialog: colourDialog
    signal picked(color color)

    implicitWidth: 44
    implicitHeight: 24
    text: accessibleName
    description: root.color.toString()
    onClicked: openDialog()

    // Opening the dialog shows the bound colour without reporting it back.
    property bool showing: false
    function openDialog() {
        showing = false
        colourDialog.selectedColor = root.color
        // The dialog is drawn in the window the swatch is in, which it may
        // not have had when it was made.
        colourDialog.parentWindow = root.Window.window
        showing = true
        colourDialog.open()
    }

    background: Rectangle {
        objectName: "well"
        radius: 6
        color: root.color
        border.width: 2
        border.color: SwatchEdge.color(root.color, root.backdrop)
    }

    ColorDialog {
        id: colourDialog
        objectName: "colourDialog"
        title: root.accessibleName
        // Qt 6.4 does not describe the colour dialog's options to the lint.
        options: ColorDialog.NoButtons | ColorDialog.DontUseNativeDialog // qmllint disable type
        onSelectedColorChanged: {
            if (root.showing && visible)
                root.picked(selectedColor)
        }
        onVisibleChanged: {
            if (visible)
                return
            root.showing = false
            // The keyboard comes back to the well that opened the dialog
            // rather than to nowhere, so Tab goes on from here.
            if (root.visible && root.enabled)
                root.forceActiveFocus(Qt.PopupFocusReason)
        }
    }
}
