import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Artwork

// The size of a folder's icon, 50 % to 120 %: the knob and the percentage
// follow the drag, and only the end of a drag commits (`committed`). A new
// `scale` from outside moves the knob unless the user is dragging it.
RowLayout {
    id: root
    required property FoldersPageModel page
    property real scale: 1.0
    property string accessibleName: "Icon size"
    signal committed(real scale)

    spacing: 12
    Layout.topMargin: 6
    Layout.bottomMargin: 6

    onScaleChanged: if (!slider.pressed) slider.value = scale
    Component.onCompleted: slider.value = scale

    SymbolIcon {
        name: "minus.magnifyingglass"
        size: 11
        color: Appearance.disabledText
    }
    Slider {
        id: slider
        objectName: "scaleSlider"
        Layout.fillWidth: true
        from: 0.5
        to: 1.2
        stepSize: 0.01
        Accessible.name: root.accessibleName
        // Hidden with its row (no icon applied yet, a folded card), it is
        // out of the reader's tree: a reader could otherwise move to a
        // slider with no place on the screen.
        Accessible.ignored: !visible
        onPressedChanged: if (!pressed) root.committed(value)
        // Keys move the knob and commit at once: each press is a whole edit.
        Keys.onReleased: event => {
            if (event.key === Qt.Key_Left || event.key === Qt.Key_Right || event.key === Qt.Key_Up
                    || event.key === Qt.Key_Down)
                root.committed(value)
        }
    }
    SymbolIcon {
        name: "plus.magnifyingglass"
        size: 11
        color: Appearance.disabledText
    }
    Text {
        objectName: "percent"
        Layout.preferredWidth: 38
        horizontalAlignment: Text.AlignRight
        text: root.page.percentText(slider.value)
        font: Appearance.monospaceFont
        color: Appearance.quietValueText
    }
}
