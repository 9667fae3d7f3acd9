import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls

// The collapsible group of one weather effect: a header with the effect's
// symbol and name, an Open/Collapse button and the effect's switch; below,
// only while open, the effect's own controls. The content is built only
// while the group is open, so closing it drops its views.
//
//     WeatherEffectDisclosure { title: "Rain"; icon: "cloud.rain"
//         effectEnabled: store.weather.rainEnabled; onToggled: on => ...
//         expanded: panel.rainOpen; onExpandToggled: panel.rainOpen = !panel.rainOpen
//         content: Component { Column { ... } } }
Item {
    id: root

    property string title
    property string icon
    // The effect's on/off setting and whether the group is open; the panel
    // owns both and writes them from the two signals.
    property bool effectEnabled
    property bool expanded
    property bool toggleDisabled
    property Component content
    // How long the content takes to come in; it leaves a little faster.
    property int transitionDuration: 220
    signal toggled(bool effectEnabled)
    signal expandToggled()

    // Follows `expanded`, but stays true until the leaving content is gone.
    property bool contentShown: false
    property bool shownOnce: false
    readonly property real slideDistance: 12

    implicitWidth: column.implicitWidth + 24
    implicitHeight: column.implicitHeight + 20

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: Appearance.rowRadius
        color: Appearance.cardFill
        border.width: 1
        border.color: Appearance.separator
    }

    ColumnLayout {
        id: column
        x: 12
        y: 10
        width: root.width - 24
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Pressable {
                id: openButton
                objectName: "openButton"
                implicitWidth: headerRow.implicitWidth
                implicitHeight: headerRow.implicitHeight
                text: (root.expanded ? qsTr("Collapse") : qsTr("Open")) + " " + root.title
                onClicked: root.expandToggled()
                Row {
                    id: headerRow
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14; height: 14
                        name: root.icon
                        size: 12
                        color: Appearance.pickerValueText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.title
                        font: Appearance.titleStrongFont
                        color: Appearance.pickerValueText
                    }
                    Text {
                        objectName: "openWord"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.expanded ? qsTr("Collapse") : qsTr("Open")
                        font: Appearance.captionStrongFont
                        color: Appearance.textTertiary
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.expanded ? "chevron.down" : "chevron.right"
                        size: 10
                        color: Appearance.hintText
                    }
                }
            }
            Item { Layout.fillWidth: true }
            PillToggle {
                objectName: "effectSwitch"
                isOn: root.effectEnabled
                showsSymbols: false
                accent: Appearance.effectAccent
                enabled: !root.toggleDisabled
                opacity: root.toggleDisabled ? 0.45 : 1
                accessibleName: root.title + " enabled"
                onToggled: on => root.toggled(on)
            }
        }

        // The content fades in while it moves down from the top edge, and
        // leaves the same way. It is built only while the group is open or
        // leaving; the first showing is not animated.
        Loader {
            id: contentLoader
            objectName: "contentLoader"
            Layout.fillWidth: true
            Layout.leftMargin: 6
            active: root.contentShown
            visible: active
            sourceComponent: root.content
            transform: Translate { id: slide }
            onLoaded: if (root.shownOnce) enter.restart()
        }
    }

    Component.onCompleted: {
        contentShown = expanded
        shownOnce = true
    }
    onExpandedChanged: {
        if (!shownOnce)
            return
        if (expanded) {
            leave.stop()
            contentLoader.opacity = 1
            slide.y = 0
            if (contentShown)
                return
            contentShown = true
        } else if (contentShown) {
            enter.stop()
            leave.restart()
        }
    }
    ParallelAnimation {
        id: enter
        NumberAnimation { target: contentLoader; property: "opacity"; from: 0; to: 1; duration: root.transitionDuration; easing.type: Easing.OutCubic }
        NumberAnimation { target: slide; property: "y"; from: -root.slideDistance; to: 0; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    ParallelAnimation {
        id: leave
        NumberAnimation { target: contentLoader; property: "opacity"; to: 0; duration: root.transitionDuration * 0.8; easing.type: Easing.InCubic }
        NumberAnimation { target: slide; property: "y"; to: -root.slideDistance; duration: root.transitionDuration * 0.8; easing.type: Easing.InCubic }
        onFinished: if (!root.expanded) root.contentShown = false
    }
}
