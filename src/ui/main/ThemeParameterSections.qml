import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Main

// The current theme's parameter sections, top to bottom (ThemeSectionsModel):
// each a section card whose body is the theme's panel, loaded by name. The
// Autopilot section publishes itself as the guide's autopilot target; the
// math section reloads the expression drafts each time it appears.
ColumnLayout {
    id: root
    required property MainWindowState windowState
    property var publishTarget: function(target, item) {}

    spacing: 18
    // Hidden while another page shows, and kept: out of the reader's tree
    // meanwhile, so a reader meets none of its controls with no place on
    // the screen.
    onVisibleChanged: ReaderTree.setAway(root, !visible)

    Repeater {
        model: ThemeSectionsModel { windowState: root.windowState }
        // A section that goes (another theme's) leaves the reader's tree
        // as one card, not control by control while it is torn down.
        onItemRemoved: (index, item) => ReaderTree.leave(item)
        // Lines marked unqualified read ids outside this component. Qt 6.4's
        // lint follows such reads only into components bound to their file,
        // and binding them crashed Qt 6.4 in the animations of a closed view.
        delegate: SectionCard {
            id: section
            // The row as a whole: its role names would hide the card's own
            // `title` and `icon`.
            required property var model
            objectName: "section:" + model.title
            title: model.title
            icon: model.icon
            Layout.fillWidth: true
            Component.onCompleted: {
                if (model.isAutoPilot)
                    root.publishTarget(OnboardingState.OnboardingTarget.AutoPilotControls, section)
                if (model.panel === "MathPanel")
                    root.windowState.panelEditing.syncMathExpressionDrafts()
            }
            // The card's body is a column: the panel takes its width itself.
            NamedSlot {
                width: parent ? parent.width : 0
                typeName: section.model.panel
                windowState: root.windowState // qmllint disable unqualified
            }
        }
    }
}
