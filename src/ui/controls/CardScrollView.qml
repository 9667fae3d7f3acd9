import QtQuick
import Halcyonite.Controls

// The carousel's sideways scroller over the content it holds (its one
// child): it keeps its offset and sizes, and the owner's arrows and cards
// ask it to move (`scrollLeft`, `scrollRight`, `reveal`); every rule is in
// CardScrollController.
CardScrollController {
    Accessible.role: Accessible.Pane
    Accessible.name: "Cards"
}
