import QtQuick
import Halcyonite.Controls

// The carousel's sideways scroller over the content it holds (its one
// child): the owner binds `offset` and mirrors `offset`, `contentWidth` and
// `viewportWidth` back; every rule is in CardScrollController.
CardScrollController {
    Accessible.role: Accessible.Pane
    Accessible.name: "Cards"
}
