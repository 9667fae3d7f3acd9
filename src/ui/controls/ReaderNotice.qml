import QtQuick

// Words a screen reader says once, where the window changes in a way a
// reader is not told of otherwise: a save's "Scene saved." while the name
// field empties, the guide's next step under the button that keeps the
// keyboard, the shortcut button that starts recording. Qt 6.4's bridge tells
// a reader of a changed name or description with the object in place of the
// new text, which a reader cannot speak; a notification coming into view is
// spoken with its name. Each `say` (the same words again included) shows it;
// it hides a while later, so a reader walking the window does not meet old
// news. It draws nothing.
//
//     ReaderNotice { id: notice }
//     onSaved: notice.say("Scene saved.")
Item {
    id: root
    property string words
    // How long the notice stays shown after it is said: a reader reads it
    // as it shows; a view it is in comes to rest soon after.
    property int keptFor: 3000

    function say(text) {
        words = text
        // Out and in again: a reader hears a notification as it shows.
        visible = false
        visible = words !== ""
        if (visible)
            forget.restart()
    }

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: words
    // Never taken out of the reader's tree: a reader hears the notification
    // as it shows, which an object out of the tree never says. Hidden, it
    // is only an object marked not shown, with nothing to focus.

    Timer {
        id: forget
        interval: root.keptFor
        onTriggered: root.visible = false
    }
}
