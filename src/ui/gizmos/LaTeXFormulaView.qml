import QtQuick
import Halcyonite.Gizmos

// One formula typeset from LaTeX, on a transparent page over whatever lies
// behind it. MathJax comes from the application's own resources, so it works
// offline; the page reloads whenever the formula or its colour changes, and
// its web view exists only while the view is shown (see FormulaPageItem).
//
//     LaTeXFormulaView { latex: "r=\\sin\\left(2a\\theta\\right)"
//                        textColorHex: Appearance.dark ? "#EAF0FF" : "#1F2430" }
Item {
    id: root

    property string latex
    property string textColorHex
    readonly property alias page: pageItem

    implicitWidth: 320
    implicitHeight: 64

    Accessible.role: Accessible.StaticText
    Accessible.name: "Formula"
    Accessible.description: latex

    FormulaPageItem {
        id: pageItem
        objectName: "formulaPage"
        anchors.fill: parent
        // Shown, not used: the page takes neither the keyboard focus (Tab
        // would walk into the web page and a reader find a nameless stop)
        // nor the pointer.
        enabled: false
        latex: root.latex
        textColor: root.textColorHex
    }
}
