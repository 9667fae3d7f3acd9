import QtQuick
import QtQuick.Controls.Basic
import Halcyonite.Components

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
        color: Appearance.ink(0.62, 0.62)
        font: Appearance.monospaceStrongFont
    }
    TextField {
        id: field
        objectName: "field"
        width: root.width
        text: root.text
        placeholderText: root.placeholder
        placeholderTextColor: Appearance.ink(0.35, 0.35)
        color: Appearance.ink(0.92, 0.92)
        font: Appearance.monospaceBodyFont
        leftPadding: 10; rightPadding: 10; topPadding: 8; bottomPadding: 8
        selectByMouse: true
        Accessible.name: root.title
        onTextEdited: root.edited(text)
        background: Rectangle {
            radius: 8
            color: Appearance.surface(0.96, 0.055)
            border.width: 1
            border.color: field.activeFocus ? Appearance.effectAccent : Appearance.ink(0.12, 0.1)
        }
    }
}
