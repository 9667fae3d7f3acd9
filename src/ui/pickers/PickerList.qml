import QtQuick
import QtQuick.Controls.Basic

// The list of a popover picker without a search field: it takes the
// keyboard when the popover opens; arrows move, Space or Return picks the
// current row (`picked(index)`).
ListView {
    id: root

    signal picked(int index)

    clip: true
    currentIndex: -1
    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    Keys.onReturnPressed: if (currentIndex >= 0) picked(currentIndex)
    Keys.onSpacePressed: if (currentIndex >= 0) picked(currentIndex)
    Keys.onDownPressed: if (currentIndex < 0) currentIndex = 0; else incrementCurrentIndex()
    Keys.onUpPressed: if (currentIndex < 0) currentIndex = 0; else decrementCurrentIndex()
}
