import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Controls

// A titled one-line field for one custom curve expression ("x(t)" or
// "y(t)"). It checks nothing: every keystroke goes out through `edited`.
Column {
    id: root

    property string title
    property string placeholder
    property string text
    signal edited(string text)

    spacing: 5

    Text {
        text: root.title
        color: Appearance.textMuted
        font: Appearance.monospaceStrongFont
    }
    TextField {
        id: field
        objectName: "field"
        width: root.width
        text: root.text
        placeholderText: root.placeholder
        placeholderTextColor: Appearance.disabledText
        color: Appearance.textPrimary
        font: Appearance.monospaceBodyFont
        leftPadding: 10; rightPadding: 10; topPadding: 8; bottomPadding: 8
        selectByMouse: true
        Accessible.name: root.title
        onTextEdited: root.edited(text)
        background: Rectangle {
            radius: 8
            color: Appearance.controlSurface
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Appearance.focusMark : Appearance.separator
        }
    }
}
