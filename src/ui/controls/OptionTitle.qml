import QtQuick
import Halcyonite.Controls

// Components here are made by a Loader or createObject, which in Qt 6.4
// cannot make one bound to this file (pragma ComponentBehavior: Bound):
// they read the file's ids unbound, which the lint reports as unqualified.
// qmllint disable unqualified

// The label row of one control: a symbol (the caller's, or one chosen from
// the title's keywords), the title, an optional trailing symbol and an
// optional info button. Only as wide as its parts.
Row {
    id: root

    property string title
    property string infoText
    property string icon
    property string trailingSymbol

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon !== "" ? root.icon : OptionTitleSymbols.symbolName(root.title)
        size: 11
        color: Appearance.textTertiary
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font: Appearance.titleFont
        color: Appearance.optionTitleText
    }
    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.trailingSymbol !== ""
        name: root.trailingSymbol
        size: 10
        color: Appearance.textMuted
    }
    Loader {
        anchors.verticalCenter: parent.verticalCenter
        active: root.infoText !== ""
        visible: active
        sourceComponent: InfoButton {
            text: root.infoText
            helpFor: root.title
        }
    }
}
