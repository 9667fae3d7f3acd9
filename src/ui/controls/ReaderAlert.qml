import QtQuick

// Words a screen reader says once, where the window shows the change some
// other way a reader does not hear: a save's "Scene saved." while the name
// field empties, an import's count. An alert whose name is the words comes
// into the reader's tree as `say` is called (each call, the same words
// again included, is one alert) and leaves it a while later, so a reader
// walking the window does not meet old news. It draws nothing.
//
//     ReaderAlert { id: alert }
//     onSaved: alert.say("Scene saved.")
Item {
    id: root
    property string words
    // How long the alert stays in the reader's tree after it is said.
    property int keptFor: 8000

    function say(text) {
        words = text
        // Out and in again: a reader hears an alert as it comes into view.
        visible = false
        visible = words !== ""
        if (visible)
            forget.restart()
    }

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.AlertMessage
    Accessible.name: words
    Accessible.ignored: !visible

    Timer {
        id: forget
        interval: root.keptFor
        onTriggered: root.visible = false
    }
}
