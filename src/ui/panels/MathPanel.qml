import QtQuick
import QtQuick.Layouts
import Halcyonite.Controls
import Halcyonite.Pickers
import Halcyonite.Gizmos
import Halcyonite.Panels

// The math curves: the shared colour row, the curve family (the preset
// picker and the "Custom" chip), the "Formula" card (the preset's formula,
// or the editor of a custom x(t) and y(t)), the grid of coefficients and
// curve parameters, and "Reset This Mode". The rules are MathPanelModel's
// and the grid is the "math" table.
PanelSection {
    id: root

    // The main window's state; its type lives in Halcyonite.Main, which stands on this module.
    property QtObject windowState
    readonly property SettingsStore store: windowState ? windowState.settings : null
    readonly property alias curve: curve

    MathPanelModel {
        id: curve
        store: root.store
        editingState: root.windowState ? root.windowState.panelEditing : null
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "colours"
    }

    // The preset row.
    RowLayout {
        Layout.fillWidth: true
        Text {
            text: "Function"
            font: Appearance.titleFont
            color: Appearance.textSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            MathFunctionPicker {
                objectName: "mathFunctionPicker"
                Layout.fillWidth: true
                selection: curve.pickerSelection
                onPicked: value => curve.pickPreset(value)
            }
            PanelButton {
                objectName: "customMathChip"
                text: "Custom"
                symbol: "fx"
                symbolSize: 10
                horizontalPadding: 12
                accessibleDescription: "Draws a curve from your own x(t) and y(t) expressions."
                ink: curve.isCustom ? Appearance.textOnSelectedChip : Appearance.textSecondary
                fill: curve.isCustom ? Appearance.selectedButtonFill
                                     : Appearance.controlSurface
                edge: curve.isCustom ? Appearance.selectedEdge : Appearance.separator
                onActivated: curve.selectCustom()
            }
        }
    }

    // The "Formula" card.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: "Formula"
            font: Appearance.bodyStrongFont
            color: Appearance.textSecondary
        }
        Rectangle {
            objectName: "formulaBox"
            Layout.fillWidth: true
            implicitHeight: curve.isCustom ? editor.implicitHeight + 20 : 74
            radius: 10
            color: Appearance.controlSurface
            border.width: 1
            border.color: Appearance.separator

            LaTeXFormulaView {
                objectName: "formulaView"
                visible: !curve.isCustom
                anchors.fill: parent
                latex: curve.formula
                textColorHex: Appearance.dark ? "#EAF0FF" : "#1F2430"
            }

            ColumnLayout {
                id: editor
                objectName: "customFunctionEditor"
                visible: curve.isCustom
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 10
                MathExpressionInputField {
                    objectName: "xExpression"
                    Layout.fillWidth: true
                    title: "x(t)"
                    placeholder: "0.72 * sin(3.0 * t)"
                    text: curve.xDraft
                    onEdited: typed => curve.xDraft = typed
                }
                MathExpressionInputField {
                    objectName: "yExpression"
                    Layout.fillWidth: true
                    title: "y(t)"
                    placeholder: "0.52 * cos(5.0 * t)"
                    text: curve.yDraft
                    onEdited: typed => curve.yDraft = typed
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    PanelButton {
                        objectName: "applyFunction"
                        text: "Apply Function"
                        symbol: "checkmark.circle.fill"
                        horizontalPadding: 12
                        spacing: 7
                        accessibleDescription: "Checks both expressions and draws the curve from them."
                        ink: Appearance.buttonInkStrong
                        fill: Appearance.primaryButtonFill
                        edge: Appearance.primaryButtonEdge
                        onActivated: curve.apply()
                    }
                    Text {
                        objectName: "mathError"
                        Layout.fillWidth: true
                        visible: curve.error !== ""
                        text: curve.error
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: Appearance.captionStrongFont
                        color: Appearance.errorText
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: "Variables: t, time, a, b, c, d, e. Functions: sin, cos, tan, asin, acos, atan, sqrt, abs, log, exp."
                    wrapMode: Text.Wrap
                    font.family: Appearance.fontFamily
                    font.pixelSize: 10
                    color: Appearance.hintText
                }
            }
        }
    }

    ThemePanel {
        Layout.fillWidth: true
        store: root.store
        table: "math"
    }

    ResetThisModeRow {
        onActivated: root.windowState.page.requestModeReset()
    }
}
