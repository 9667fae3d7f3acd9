import QtQuick
import Halcyonite.Controls

// A sideways strip over the content it holds (its one child): dragged with
// the primary button, scrolled by sideways wheel steps, paged by
// `scrollDelta` and `scrollCommandID`, and publishing `metrics` for the
// owner's chevrons. Every rule is in HorizontalStripController.
HorizontalStripController {
    Accessible.role: Accessible.Pane
    Accessible.name: "Strip"
}
