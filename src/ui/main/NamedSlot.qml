import QtQuick
import Halcyonite.Main

// A place in the main window that another part of the application fills
// with its own view, found by module and type name. While that view does
// not exist the slot is empty and says nothing. The loaded view gets the
// window's state as `windowState` when it declares such a property, and its
// `closeRequested` (a sheet's) is passed on.
Loader {
    id: root
    property string module: "Halcyonite.Panels"
    property string typeName
    property MainWindowState windowState

    signal closeRequested()

    readonly property bool filled: status === Loader.Ready && item !== null
    sourceComponent: typeName !== "" ? SlotComponents.find(module, typeName, SlotComponents.revision) : null
    onLoaded: {
        if (item.hasOwnProperty("windowState"))
            item.windowState = Qt.binding(() => root.windowState)
        if (item.closeRequested)
            item.closeRequested.connect(root.closeRequested)
    }
}
