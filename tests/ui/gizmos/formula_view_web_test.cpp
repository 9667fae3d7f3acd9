// The formula view in a real web view on the test X server: the math
// presets typeset to SVG from the built-in MathJax with no console error and
// no request leaving the application, a colour change reloads the page, and
// the web view exists only while the view is shown. With
// HALCYONITE_SCREENSHOT_UI_DIR set it also saves formula-view-light.png and
// formula-view-dark.png.

#include "FormulaPageScripts.h"
#include "ui/QmlViewHarness.h"

#include "platform/web/WebView.h"
#include "ui/gizmos/FormulaPageItem.h"

#include <QDir>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <functional>

#include <gtest/gtest.h>

// The web engine must be set up before the application object exists.
static const bool webEngineInitialised = [] {
    QtWebEngineQuick::initialize();
    return true;
}();

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::FormulaPageItem;

constexpr int kTimeoutMs = 90000;

// The LaTeX sources of the math theme's presets.
const char* const kPresets[] = {
    R"(y = a\sin(bx + \phi) + c\cos(dx - \phi))",
    R"(x=(R-r)\cos t + d\cos\left(\frac{R-r}{r}t\right),\; y=(R-r)\sin t - d\sin\left(\frac{R-r}{r}t\right))",
    R"(r=\sqrt{\theta}\cdot\sin(10\theta))",
    R"(r=\sin\left(2a\theta\right))",
    R"(x=\sin(at+\delta),\; y=\sin(bt))",
    R"(x = f(t),\; y = g(t))",
};

// Runs the script until it answers true, or the time is up.
bool waitFor(FormulaPageItem* item, const QString& script)
{
    return halcyonite::testing::pageAnswersTrue(item, script, std::chrono::milliseconds(kTimeoutMs));
}

QString evaluateText(FormulaPageItem* item, const QString& script)
{
    return halcyonite::testing::pageAnswer(item, script).toString();
}

const QString typeset = QStringLiteral("!!document.querySelector('#math mjx-container svg')");

// Makes a change that reloads the page and waits for the new page's formula.
bool reloadsAndTypesets(FormulaPageItem* item, const std::function<void()>& change, const QString& script = typeset)
{
    const int loads = item->loads();
    change();
    return halcyonite::test::processEventsUntil([&] { return item->loads() > loads; },
                                                std::chrono::milliseconds(kTimeoutMs))
        && waitFor(item, script);
}

// One formula view in its window.
struct Shown {
    void show(const QString& latex, bool dark, QSize size = {460, 90})
    {
        harness.setDark(dark);
        QQuickItem* root = harness.show(QByteArray("LaTeXFormulaView { width: ") + QByteArray::number(size.width())
                                            + "; height: " + QByteArray::number(size.height())
                                            + "; textColorHex: Appearance.dark ? \"#EAF0FF\" : \"#1F2430\"; latex: \""
                                            + latex.toUtf8().replace("\\", "\\\\") + "\" }",
                                        size + QSize(40, 40));
        ASSERT_TRUE(root);
        item = qobject_cast<FormulaPageItem*>(harness.find("formulaPage"));
        ASSERT_TRUE(item);
        QObject::connect(item, &FormulaPageItem::consoleMessage, [this](int level, const QString& message) {
            if (level >= 2)
                errors << message;
        });
    }

    QmlViewHarness harness;
    FormulaPageItem* item = nullptr;
    QStringList errors;
};

class FormulaView : public ::testing::Test {
protected:
    void show(const QString& latex, bool dark)
    {
        shown.show(latex, dark);
        item = shown.item;
    }

    Shown shown;
    QmlViewHarness& harness = shown.harness;
    QStringList& errors = shown.errors;
    FormulaPageItem* item = nullptr;
};

TEST_F(FormulaView, EveryPresetTypesetsOfflineWithoutErrors)
{
    show(QString::fromUtf8(kPresets[0]), false);
    ASSERT_TRUE(item->hasView());
    for (const char* latex : kPresets) {
        EXPECT_TRUE(reloadsAndTypesets(item, [&] { item->setLatex(QString::fromUtf8(latex)); })) << latex;
        // The source reached MathJax as it stands.
        EXPECT_EQ(
            evaluateText(item, QStringLiteral("MathJax.startup.document.getMathItemsWithin(document.body)[0].math")),
            QString::fromUtf8(latex));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(item->refusedRequests(), 0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

TEST_F(FormulaView, LessThanAndAmpersandReachTheTypesetterOnce)
{
    show(QStringLiteral("a < b"), false);
    ASSERT_TRUE(waitFor(item, typeset));
    EXPECT_EQ(evaluateText(item, QStringLiteral("MathJax.startup.document.getMathItemsWithin(document.body)[0].math")),
              "a < b");
    ASSERT_TRUE(reloadsAndTypesets(
        item, [&] { item->setLatex(QStringLiteral("\\begin{aligned} a &= b \\\\ c &= d \\end{aligned}")); }));
    EXPECT_EQ(evaluateText(item, QStringLiteral("MathJax.startup.document.getMathItemsWithin(document.body)[0].math")),
              "\\begin{aligned} a &= b \\\\ c &= d \\end{aligned}");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormulaView, ColourChangeReloadsAndABadColourStaysOutside)
{
    show(QStringLiteral("r=\\sin\\left(2a\\theta\\right)"), false);
    ASSERT_TRUE(waitFor(item, typeset));
    EXPECT_EQ(evaluateText(item, QStringLiteral("getComputedStyle(document.body).color")), "rgb(31, 36, 48)");
    // A change of colour alone reloads the page.
    ASSERT_TRUE(reloadsAndTypesets(item, [&] { item->setTextColor(QStringLiteral("#EAF0FF")); }));
    EXPECT_EQ(evaluateText(item, QStringLiteral("getComputedStyle(document.body).color")), "rgb(234, 240, 255)");
    ASSERT_TRUE(reloadsAndTypesets(
        item, [&] { item->setTextColor(QStringLiteral("red;}</style><script>window.injected=1</script><style>")); }));
    EXPECT_EQ(evaluateText(item, QStringLiteral("String(window.injected === undefined)")), "true");
    EXPECT_EQ(evaluateText(item, QStringLiteral("String(document.querySelectorAll('script').length)")), "2");
}

TEST_F(FormulaView, NetworkRequestsAreRefused)
{
    show(QStringLiteral("x"), false);
    ASSERT_TRUE(waitFor(item, typeset));
    evaluateText(item, QStringLiteral("fetch('http://127.0.0.1:9/x').catch(() => 0); 'sent'"));
    halcyonite::test::processEventsUntil([&] { return item->refusedRequests() > 0; }, std::chrono::seconds(10));
    EXPECT_EQ(item->refusedRequests(), 1);
}

TEST_F(FormulaView, WebViewOnlyWhileShown)
{
    show(QStringLiteral("x"), false);
    const int before = halcyonite::platform::WebView::liveCount();
    ASSERT_TRUE(item->hasView());
    harness.root()->setVisible(false);
    EXPECT_FALSE(item->hasView());
    EXPECT_EQ(halcyonite::platform::WebView::liveCount(), before - 1);
    harness.root()->setVisible(true);
    EXPECT_TRUE(item->hasView());
    EXPECT_TRUE(waitFor(item, typeset));
}

// Not a check, so left out of test runs: scripts/screenshots.sh ui runs it
// (--gtest_also_run_disabled_tests) to save the pictures.
TEST_F(FormulaView, DISABLED_Screenshots)
{
    const QString shots = qEnvironmentVariable("HALCYONITE_SCREENSHOT_UI_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "only for scripts/screenshots.sh ui";
    for (const bool dark : {false, true}) {
        Shown view;
        view.show(QString::fromUtf8(kPresets[1]), dark, {720, 110});
        ASSERT_TRUE(waitFor(view.item, typeset));
        // Typeset in the page is not yet painted, nor drawn in the window
        // (its first picture is the LaTeX source as text). The page has
        // painted the formula once two of its animation frames have passed
        // since; the window then takes it in and holds still.
        halcyonite::testing::pageAnswer(
            view.item,
            QStringLiteral(
                "requestAnimationFrame(() => requestAnimationFrame(() => { window.paintedTypeset = true })); true"));
        ASSERT_TRUE(waitFor(view.item, QStringLiteral("window.paintedTypeset === true")));
        EXPECT_TRUE(view.harness.waitForStillPicture()) << "the formula never came to rest in the window";
        QDir().mkpath(shots);
        const QString file = QStringLiteral("%1/formula-view-%2.png").arg(shots, dark ? "dark" : "light");
        EXPECT_TRUE(view.harness.grab().save(file)) << file.toStdString();
    }
}

} // namespace
