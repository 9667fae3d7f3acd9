// The garden plant and watering-can pages as a web view shows them: every
// page loads without a console message, the browser reads the same drawing
// the markup holds, the variables reach the paint, and the animations run,
// pause and resume the way the hosts drive them.
//
// Runs a real QtWebEngine view in an offscreen Qt Quick window (as root the
// test command turns the engine's sandbox off).

#include "engine/overlays/GardenPlantHTML.h"
#include "engine/overlays/WateringCanHTML.h"
#include "support/QmlCall.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The web engine must be set up before the application object exists.
static const bool webEngineInitialised = [] {
    // As the initialiser of a namespace-scope constant this runs before main, and so before any
    // application object that main creates. The returned true only gives the constant a value.
    QtWebEngineQuick::initialize();
    return true;
}();

namespace halcyonite {
namespace {

// Upper limit for one page load, 90 seconds. waitFor returns as soon as its condition holds, so a
// generous limit costs time only when a load hangs.
constexpr int loadTimeoutMs = 90000;

// The C++ side drives these functions by name. Page loads and script answers arrive later as
// events, so each is turned into state that can be polled: loadStatus stays -1 until a load ends,
// and a script's answer is filed under its token. done is kept apart from values because a script
// may answer undefined, which would otherwise look like no answer yet.
const char* const harnessQml = R"qml(
import QtQuick
import QtWebEngine
Window {
    width: 304; height: 368; visible: true; color: "transparent"
    property int loadStatus: -1
    property var messages: []
    property var done: ({})
    property var values: ({})
    function loadPage(html) { loadStatus = -1; web.loadHtml(html) }
    function evaluate(token, script) {
        web.runJavaScript(script, function(result) { values[token] = result; done[token] = true })
    }
    function isDone(token) { return done[token] === true }
    function valueOf(token) { return values[token] }
    function consoleText() { return messages.join("\n") }
    function clearMessages() { messages = [] }
    WebEngineView {
        id: web
        anchors.fill: parent
        backgroundColor: "transparent"
        onLoadingChanged: function(info) {
            if (info.status !== WebEngineView.LoadStartedStatus)
                loadStatus = info.status
        }
        onJavaScriptConsoleMessage: function(level, message, line, source) {
            messages.push(level + ": " + message + " (line " + line + ")")
        }
    }
}
)qml";

// Makes the asynchronous web view usable in straight-line test code: each call starts something in
// the QML window, then handles events until the window's properties show the result. Check ready()
// first, since the other members use the window without testing it.
class WebPage {
public:
    WebPage()
    {
        // create() returns null when the QML does not compile or a module cannot be imported. A
        // constructor cannot use the ASSERT macros, which return from the function, so the failure
        // is recorded here and ready() reports it to the fixture.
        QQmlComponent component(&engine_);
        component.setData(harnessQml, QUrl(QStringLiteral("qrc:/garden_pages_web_test.qml")));
        window_.reset(component.create());
        if (!window_)
            ADD_FAILURE() << component.errorString().toStdString();
    }

    bool ready() const { return window_ != nullptr; }

    // True when the page finished loading.
    bool load(const QString& html)
    {
        // Clearing before the load ties consoleText() to the page loaded here, so messages from an
        // earlier test do not count against it.
        call("clearMessages");
        // loadPage sets loadStatus back to -1 before it asks for the new page. Without that, the
        // status left by the previous page would end the wait below at once.
        QMetaObject::invokeMethod(window_.get(), "loadPage", Q_ARG(QVariant, html));
        const bool finished = waitFor([&] { return window_->property("loadStatus").toInt() != -1; }, loadTimeoutMs);
        // A stopped or failed load also ends the wait, but with another status, so it gives false
        // just as a timeout does.
        return finished && window_->property("loadStatus").toInt() == 2; // succeeded
    }

    QVariant evaluate(const QString& script)
    {
        // Each script gets a fresh token. If one script times out and answers late, its result
        // lands under the old token and cannot be taken for the answer to a later script.
        const int token = ++lastToken_;
        QMetaObject::invokeMethod(window_.get(), "evaluate", Q_ARG(QVariant, token), Q_ARG(QVariant, script));
        // A timeout records a failure without stopping the test and returns an invalid QVariant,
        // which converts to an empty string, so the comparisons that follow fail as well.
        if (!waitFor([&] { return call("isDone", token).toBool(); }, 30000)) {
            ADD_FAILURE() << "no answer from the page";
            return {};
        }
        return call("valueOf", token);
    }

    QJsonObject evaluateJson(const QString& script)
    {
        // The script must return JSON text, as the inspect scripts do through JSON.stringify. Text
        // that is not a JSON object gives an empty object here, whose fields read as empty
        // strings, zeros and empty arrays.
        return QJsonDocument::fromJson(evaluate(script).toString().toUtf8()).object();
    }

    QString consoleText() { return call("consoleText").toString(); }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs)
    {
        // The condition is tested before the clock, so one that already holds returns true without
        // handling events. The limit is checked between passes and can be overrun by the length of
        // one pass.
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Wait for events rather than sleep: the view's frames pass through this thread.
            QEventLoop pause;
            // The timer ends the nested loop after about 5 ms, which sets how soon the condition
            // is looked at again. Events are still delivered during that pause.
            QTimer::singleShot(5, &pause, &QEventLoop::quit);
            pause.exec();
        }
        return true;
    }

private:
    QVariant call(const char* method, const QVariant& argument = {})
    {
        return test::callQml(window_.get(), method, argument);
    }

    // Declared before window_ so that it is destroyed after it: the QML objects need their engine
    // for as long as they live.
    QQmlEngine engine_;
    std::unique_ptr<QObject> window_;
    int lastToken_ = 0;
};

// Descendants of the drawing as an XML parser counts them.
int svgDescendants(const QString& html)
{
    // depth is -1 outside the drawing and 0 directly inside svg. For <svg><g><path/></g></svg>, g
    // makes count 1 and path makes it 2, then the three end tags take depth from 2 back to -1. The
    // svg element itself is not counted, which matches querySelectorAll('*') called on it.
    QXmlStreamReader reader(html);
    int depth = -1;
    int count = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (depth >= 0) {
                ++count;
                ++depth;
            } else if (reader.name() == QLatin1String("svg")) {
                depth = 0;
            }
        } else if (reader.isEndElement() && depth >= 0) {
            --depth;
        }
    }
    // Malformed markup gives -1, a number no browser count can equal, so the comparison fails
    // instead of matching a partial count.
    return reader.hasError() ? -1 : count;
}

QString cssColour(const std::string& hex)
{
    // Computed styles report an opaque colour in this spelling, spaces included, so "#ff1f1f" has
    // to become "rgb(255, 31, 31)" before it can be compared.
    const QColor c(QString::fromStdString(hex));
    return QString("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Reads the fills through getComputedStyle, after the style sheet and its variables have been
// resolved, so a variable that does not reach the paint shows up as a wrong colour. The animation
// list is sorted to make the comparison independent of the order the browser reports.
const QString inspectPlant = QStringLiteral(R"js(JSON.stringify((function () {
    var svg = document.querySelector('svg');
    return {
        namespace: svg.namespaceURI,
        descendants: svg.querySelectorAll('*').length,
        drawingWidth: svg.getBBox().width,
        potFill: getComputedStyle(document.querySelector('.pot path')).fill,
        rimFill: getComputedStyle(document.querySelector('.pot rect')).fill,
        breeze: getComputedStyle(document.documentElement).getPropertyValue('--breeze').trim(),
        animations: document.getAnimations().map(function (a) { return a.animationName + ':' + a.playState; }).sort()
    };
})()))js");

// All tests of the suite share one view, so the web engine is started once. They stay independent
// because each test loads its own page, which replaces the document and clears the messages.
class GardenPagesInWebView : public testing::Test {
protected:
    static void SetUpTestSuite() { page = new WebPage; }
    static void TearDownTestSuite()
    {
        // Deleted here, while the test run is still going, rather than left to the end of the
        // process.
        delete page;
        page = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(page->ready()); }

    static WebPage* page;
};

WebPage* GardenPagesInWebView::page = nullptr;

// The console check below is only worth something if it hears the page.
TEST_F(GardenPagesInWebView, consoleMessagesOfAPageAreHeard)
{
    // Covers two routes to the console: an explicit console.error and an uncaught exception. The
    // explicit call comes first because the exception ends the script.
    ASSERT_TRUE(page->load(
        "<!DOCTYPE html><html><body><script>console.error('heard'); undefinedName();</script></body></html>"));
    EXPECT_TRUE(page->consoleText().contains("heard"));
    EXPECT_TRUE(page->consoleText().contains("undefinedName"));
}

TEST_F(GardenPagesInWebView, everyPlantLoadsCleanlyAndDrawsWhatItsMarkupHolds)
{
    for (const GardenPlantStyle plant : allCases<GardenPlantStyle>()) {
        SCOPED_TRACE(std::string(rawValue(plant)));
        // An arbitrary pot colour that maps to whole bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102
        // and 153, so the fill should read rgb(51, 102, 153).
        const RGBColor pot{0.2f, 0.4f, 0.6f};
        const QString html =
            GardenPlantHTML::document(plant, pot, GardenPlantHTML::RenderMode::board, true, 1.6f, 1.0f);
        ASSERT_TRUE(page->load(html));
        const QJsonObject seen = page->evaluateJson(inspectPlant);
        EXPECT_EQ(seen["namespace"].toString(), "http://www.w3.org/2000/svg");
        // The browser's HTML parser repairs markup silently, while the XML parser is strict. Equal
        // counts mean the browser neither dropped nor added an element.
        EXPECT_EQ(seen["descendants"].toInt(), svgDescendants(html));
        EXPECT_GT(seen["drawingWidth"].toDouble(), 50.0);
        EXPECT_EQ(seen["potFill"].toString(), cssColour(GardenPlantHTML::hexString(pot)));
        EXPECT_EQ(seen["rimFill"].toString(),
                  cssColour(GardenPlantHTML::hexString(GardenPlantHTML::potRimColor(plant, pot))));
        EXPECT_DOUBLE_EQ(seen["breeze"].toString().toDouble(), 1.6);
        EXPECT_EQ(seen["animations"].toArray(), (QJsonArray{"breeze:running", "smileDeepen:running"}));
        EXPECT_EQ(page->consoleText(), QString());
    }
}

TEST_F(GardenPagesInWebView, aBreezeThatIsNotANumberShowsTheDefaultBreeze)
{
    const QString html =
        GardenPlantHTML::document(GardenPlantStyle::nori, {1, 1, 1}, GardenPlantHTML::RenderMode::catalog, true,
                                  std::numeric_limits<float>::quiet_NaN(), 0.9f);
    // The growth of 0.9 is valid, so only the breeze has to be replaced, here by 1.6.
    ASSERT_TRUE(page->load(html));
    const QJsonObject seen = page->evaluateJson(inspectPlant);
    EXPECT_DOUBLE_EQ(seen["breeze"].toString().toDouble(), 1.6);
    EXPECT_EQ(seen["animations"].toArray(), (QJsonArray{"breeze:running", "smileDeepen:running"}));
    EXPECT_EQ(page->consoleText(), QString());
}

TEST_F(GardenPagesInWebView, aPausedPlantResumesThroughTheInlinePlayState)
{
    const QString html = GardenPlantHTML::document(GardenPlantStyle::cactusBarrel, {1, 1, 1},
                                                   GardenPlantHTML::RenderMode::board, false, 2.0f, 1.1f);
    ASSERT_TRUE(page->load(html));
    // Paused animations are still listed by getAnimations, so this also shows that the page
    // carries both of them when it is built with animations off.
    EXPECT_EQ(page->evaluateJson(inspectPlant)["animations"].toArray(),
              (QJsonArray{"breeze:paused", "smileDeepen:paused"}));
    // What the desktop garden sends to pause or resume a loaded page.
    const QString setPlayState =
        QStringLiteral("document.querySelectorAll('.plant-leaves, .mouth').forEach(function(el){ "
                       "el.style.animationPlayState = '%1'; });");
    // An inline style outranks the style sheet's rule, which is why this can resume a page built
    // as paused. evaluate returns after the script has answered, so the inspection that follows
    // sees the change.
    page->evaluate(setPlayState.arg("running"));
    EXPECT_EQ(page->evaluateJson(inspectPlant)["animations"].toArray(),
              (QJsonArray{"breeze:running", "smileDeepen:running"}));
    page->evaluate(setPlayState.arg("paused"));
    EXPECT_EQ(page->evaluateJson(inspectPlant)["animations"].toArray(),
              (QJsonArray{"breeze:paused", "smileDeepen:paused"}));
    EXPECT_EQ(page->consoleText(), QString());
}

// Finds the spout and the lid by their position among the paths and ellipses inside groups, at
// index 1 and 4. Adding or reordering such shapes in the markup moves these indices.
const QString inspectCan = QStringLiteral(R"js(JSON.stringify((function () {
    var svg = document.querySelector('svg');
    var shapes = document.querySelectorAll('g path, g ellipse');
    return {
        descendants: svg.querySelectorAll('*').length,
        drawingWidth: svg.getBBox().width,
        spoutFill: getComputedStyle(shapes[1]).fill,
        lidFill: getComputedStyle(shapes[4]).fill,
        water: document.getAnimations().map(function (a) { return a.animationName + ':' + a.playState; })
    };
})()))js");

TEST_F(GardenPagesInWebView, thePreviewCanShowsItsColours)
{
    const QString html = WateringCanHTML::documentFor({0.1f, 0.5f, 0.9f});
    const auto colours = WateringCanHTML::canColors({0.1f, 0.5f, 0.9f});
    ASSERT_TRUE(page->load(html));
    const QJsonObject seen = page->evaluateJson(inspectCan);
    EXPECT_EQ(seen["descendants"].toInt(), svgDescendants(html));
    EXPECT_GT(seen["drawingWidth"].toDouble(), 50.0);
    EXPECT_EQ(seen["spoutFill"].toString(), cssColour(colours.bodyHex));
    EXPECT_EQ(seen["lidFill"].toString(), cssColour(colours.lidHex));
    // Three running animations share one name, so their order does not matter and the list needs
    // no sorting.
    EXPECT_EQ(seen["water"].toArray(), (QJsonArray{"flowWater:running", "flowWater:running", "flowWater:running"}));
    EXPECT_EQ(page->consoleText(), QString());
}

TEST_F(GardenPagesInWebView, theOverlayCanFollowsItsVariables)
{
    const QString html = WateringCanHTML::overlayDocument();
    ASSERT_TRUE(page->load(html));
    QJsonObject seen = page->evaluateJson(inspectCan);
    EXPECT_EQ(seen["descendants"].toInt(), svgDescendants(html));
    // The colours the overlay shows before a host has set any variable: #f29b9b for the spout and
    // #f8a3a3 for the lid.
    EXPECT_EQ(seen["spoutFill"].toString(), "rgb(242, 155, 155)");
    EXPECT_EQ(seen["lidFill"].toString(), "rgb(248, 163, 163)");
    EXPECT_EQ(seen["water"].toArray(), (QJsonArray{"flowWater:running", "flowWater:running", "flowWater:running"}));

    // The scripts the desktop garden sends for a red can with paused water.
    page->evaluate("document.documentElement.style.setProperty('--can-body', '#ff0000');\n"
                   "document.documentElement.style.setProperty('--can-lid', '#ff1f1f');");
    // Only variables on the root element change here. The page is not reloaded, so the new state
    // can show up only if the fills and the water's play state refer to them.
    page->evaluate("document.documentElement.style.setProperty('--water-flow-play-state', 'paused');");
    seen = page->evaluateJson(inspectCan);
    EXPECT_EQ(seen["spoutFill"].toString(), "rgb(255, 0, 0)");
    // The lid was set to #ff1f1f, and hexadecimal 1f is 31.
    EXPECT_EQ(seen["lidFill"].toString(), "rgb(255, 31, 31)");
    EXPECT_EQ(seen["water"].toArray(), (QJsonArray{"flowWater:paused", "flowWater:paused", "flowWater:paused"}));
    EXPECT_EQ(page->consoleText(), QString());
}

} // namespace
} // namespace halcyonite
