// The math panel as the user meets it, on the test X server over a real
// settings store and main-window state, with its formula typeset in a real
// web view: a preset picked from the picker resets the curve, the "Custom"
// chip turns the formula card into the editor, a refused expression shows
// the compiler's message and keeps the record, and an accepted pair reaches
// the next frame. With HALCYONITE_SCREENSHOT_UI_DIR set it saves the panel
// (panel-math, panel-math-custom) in both appearances.

#include "ui/panels/PanelViews.h"
#include "ui/gizmos/FormulaPageScripts.h"
#include "ui/pickers/PopupItems.h"

#include "platform/web/WebView.h"
#include "ui/gizmos/FormulaPageItem.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_PanelsPlugin)

// The web engine must be set up before the application object exists.
static const bool webEngineInitialised = [] {
    QtWebEngineQuick::initialize();
    return true;
}();

namespace halcyonite::ui {
namespace {

constexpr int kTypesetTimeoutMs = 90000;

class MathPanelView : public PanelViews {
protected:
    QQuickItem* showPanel(bool dark) { return PanelViews::showPanel("MathPanel", Theme::math, dark, {820, 1100}); }

    // The formula typeset in the card's web view.
    bool formulaTypeset()
    {
        auto* page = qobject_cast<FormulaPageItem*>(harness_.find("formulaPage"));
        return page
            && testing::pageAnswersTrue(page, QStringLiteral("!!document.querySelector('#math mjx-container svg')"),
                                        std::chrono::milliseconds(kTypesetTimeoutMs));
    }

    QString text(const char* name) { return harness_.find(name)->property("text").toString(); }
};

TEST_F(MathPanelView, APresetPickedAndTheFormulaShownInBothAppearances)
{
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel(dark));
        EXPECT_TRUE(row("Color Brightness") && row("Color"));
        EXPECT_TRUE(row("a") && row("d") && row("Rotation"));
        EXPECT_FALSE(row("e")) << "the sine curve has no e";
        EXPECT_FALSE(harness_.find("customFunctionEditor")->isVisible());
        EXPECT_TRUE(harness_.find("resetThisMode"));
        ASSERT_TRUE(formulaTypeset());
        EXPECT_EQ(harness_.find("formulaPage")->property("textColor").toString(), dark ? "#EAF0FF" : "#1F2430");
        photograph(QStringLiteral("panel-math"), dark);
    }

    // The picker's list, by mouse.
    QQuickItem* picker = harness_.find("mathFunctionPicker");
    click(picker);
    QObject* popup = picker->property("popup").value<QObject*>();
    ASSERT_TRUE(popup && testing::waitForPopup(popup, true));
    click(testing::findInWindow(harness_, "row_lissajous"));
    EXPECT_TRUE(testing::waitForPopup(popup, false));
    EXPECT_EQ(settings->math(), mathPresetDefaults(MathFunctionPreset::lissajous));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("e") != nullptr; }));
    EXPECT_EQ(harness_.find("formulaPage")->property("latex").toString(), R"(x=\sin(at+\delta),\; y=\sin(bt))");
}

TEST_F(MathPanelView, TheCustomEditorAppliesOnlyWhatCompiles)
{
    for (bool dark : {false, true}) {
        settings->setMath(mathPresetDefaults(MathFunctionPreset::rose));
        ASSERT_TRUE(showPanel(dark));
        EXPECT_FALSE(row("b")) << "the rose has no b";
        if (dark) { // the chip from the keyboard once, by mouse once
            harness_.find("customMathChip")->forceActiveFocus();
            QTest::keyClick(harness_.window(), Qt::Key_Space);
        } else {
            click(harness_.find("customMathChip"));
        }
        EXPECT_EQ(settings->math().preset, MathFunctionPreset::custom);
        EXPECT_FLOAT_EQ(settings->math().a, 3.8f) << "the rose's numbers stay";
        QQuickItem* editor = harness_.find("customFunctionEditor");
        ASSERT_TRUE(editor && editor->isVisible());
        QQuickItem* x = QmlViewHarness::findIn(harness_.find("xExpression"), QStringLiteral("field"));
        QQuickItem* y = QmlViewHarness::findIn(harness_.find("yExpression"), QStringLiteral("field"));
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->property("text").toString(), "0.72 * sin(3.0 * t)");
        EXPECT_TRUE(row("b") && row("e")) << "a custom curve may use every coefficient";

        // Both wrong: the x(t) message alone; the record keeps the defaults.
        typeInto(x, "1.2.3*t");
        typeInto(y, "(t");
        click(harness_.find("applyFunction"));
        EXPECT_EQ(text("mathError"), "Invalid number '1.2.3'");
        EXPECT_TRUE(harness_.find("mathError")->isVisible());
        EXPECT_EQ(settings->math().customXExpression, "0.72 * sin(3.0 * t)");
        photograph(QStringLiteral("panel-math-custom"), dark);

        typeInto(x, " sin(2*t) ");
        click(harness_.find("applyFunction"));
        EXPECT_EQ(text("mathError"), "Mismatched parentheses");

        typeInto(y, "cos(3*t)");
        QTest::keyClick(harness_.window(), Qt::Key_Space);
        // "Apply Function" from the keyboard.
        harness_.find("applyFunction")->forceActiveFocus();
        QTest::keyClick(harness_.window(), Qt::Key_Return);
        EXPECT_FALSE(harness_.find("mathError")->isVisible());
        EXPECT_EQ(settings->math().customXExpression, "sin(2*t)");
        EXPECT_EQ(settings->math().customYExpression, "cos(3*t)");
        EXPECT_EQ(x->property("text").toString(), " sin(2*t) ") << "the field keeps what was typed";
        EXPECT_EQ(settings->latestSnapshot()->math.customXExpression, "sin(2*t)") << "the next frame draws it";
    }
}

} // namespace
} // namespace halcyonite::ui
