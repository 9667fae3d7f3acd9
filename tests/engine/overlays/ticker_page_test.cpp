// The ticker page in a real web view, driven by the ticker overlay through
// its scripts: bands appear and scroll at their speed, band texts stay text,
// pausing holds them where they stand, hiding stops the page, and a page
// without the ticker script is seen as a failure.
//
// Runs QtWebEngine in an offscreen Qt Quick window; as root the test command
// turns the engine's sandbox off.

#include "engine/overlays/TickerOverlay.h"
#include "engine/overlays/TickerOverlayScript.h"
#include "support/QmlCall.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

// Runs a real ticker page under a TickerOverlay and checks what the page then shows. The overlay's
// orders go to WebTickerView, which passes them to a small QML window; load ends and script
// results are kept there until pump() fetches them and calls the overlay back. The overlay hears
// nothing unless the view is pumped, so the tests wait through waitFor(), spin() or settle(),
// never by sleeping. Scripts of the overlay and of the tests share one token counter, but only the
// overlay's are held in waiting_ and reported to it.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// What the web engine needs before the application object exists: contexts
// shared with Qt Quick, and Qt Quick on OpenGL. (The engine's module itself
// comes in through the QML import.)
static const bool webEngineInitialised = [] {
    // The flag exists only for its initialiser: a namespace-scope static is set up before main,
    // and so before an application object created there.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    return true;
}();

namespace halcyonite {
namespace {

// Default limit for waitFor(), which returns as soon as its condition holds, so a long limit costs
// time only when a test fails.
constexpr int slowMs = 90000; // the first page of a run starts the engine

// Page events and results are only recorded here, for the C++ side to poll. A value is stored
// before its done flag is set, so isDone() being true means valueOf() has the result. Loads are
// counted rather than flagged, so that one ending is not reported twice, and the start of a load
// is left out of the count.
const char* const harnessQml = R"qml(
import QtQuick
import QtWebEngine
Window {
    width: 1024; height: 400; visible: true; color: "transparent"
    property bool pageHidden: true
    property int loadEnds: 0
    property int loadStatus: -1
    property var messages: []
    property var done: ({})
    property var values: ({})
    function loadPage(html) { web.loadHtml(html) }
    function evaluate(token, script) {
        web.runJavaScript(script, function(result) { values[token] = result; done[token] = true })
    }
    function isDone(token) { return done[token] === true }
    function valueOf(token) { return values[token] }
    function consoleText() { return messages.join("\n") }
    WebEngineView {
        id: web
        anchors.fill: parent
        visible: !pageHidden
        backgroundColor: "transparent"
        onLoadingChanged: function(info) {
            if (info.status !== WebEngineView.LoadStartedStatus) {
                loadStatus = info.status
                loadEnds = loadEnds + 1
            }
        }
        onJavaScriptConsoleMessage: function(level, message, line, source) {
            messages.push(level + ": " + message + " (line " + line + ")")
        }
    }
}
)qml";

// A ticker overlay's web view over QtWebEngine. Events of the page reach the
// overlay when the test pumps.
class WebTickerView : public TickerOverlayView {
public:
    // Builds the window from the QML above. A failure is recorded with ADD_FAILURE because the
    // fatal ASSERT macros return from the function and cannot be used in a constructor; callers
    // must check ready() before anything else, since the other methods use window_ unchecked.
    explicit WebTickerView(QString page) : page_(std::move(page))
    {
        QQmlComponent component(&engine_);
        component.setData(harnessQml, QUrl(QStringLiteral("qrc:/ticker_page_test.qml")));
        window_.reset(component.create());
        if (!window_)
            ADD_FAILURE() << component.errorString().toStdString();
    }

    // The overlay takes the view in its constructor, so the link back can only be made afterwards.
    // The pointer is not owned; while it is null, pump() counts load ends without passing them on.
    void attach(TickerOverlay* overlay) { overlay_ = overlay; }
    bool ready() const { return window_ != nullptr; }
    int loads() const { return loads_; }
    // Counts the overlay's own evaluations that pump() has not delivered yet; scripts sent through
    // run() are not included.
    int waitingAnswers() const { return int(waiting_.size()); }

    void setHidden(bool hidden) override { window_->setProperty("pageHidden", hidden); }
    void loadTickerPage() override
    {
        ++loads_;
        // QML functions without typed parameters take QVariant, so the argument has to be wrapped
        // as one for the call to match.
        QMetaObject::invokeMethod(window_.get(), "loadPage", Q_ARG(QVariant, page_));
    }
    // The callback is stored only after the script is sent, which is in time: answers are handed
    // out by pump() alone, never from within send().
    void evaluate(const QString& script, ScriptDone done) override { waiting_[send(script)] = std::move(done); }

    // Delivers finished loads and answers to the overlay.
    void pump()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Read once per pump. A load that the overlay starts from one of the callbacks below has
        // its end picked up by a later pump.
        const int ends = window_->property("loadEnds").toInt();
        for (; seenLoadEnds_ < ends; ++seenLoadEnds_) {
            // Status 2 alone is passed on as a finished load; any other ending reaches the overlay
            // as a failed one.
            const bool ok = window_->property("loadStatus").toInt() == 2;
            if (overlay_)
                ok ? overlay_->pageLoadFinished() : overlay_->pageLoadFailed();
        }
        // The map is ordered by token, so answers are delivered in the order the scripts were
        // sent. If 4 and 6 are waiting and only 6 is done, nothing is delivered until 4 is
        // answered too.
        while (!waiting_.empty() && call("isDone", waiting_.begin()->first).toBool()) {
            // The entry leaves the map before its callback runs, because the callback may make the
            // overlay send another script and so change the map. It also keeps an answer from
            // being delivered twice.
            auto entry = waiting_.extract(waiting_.begin());
            if (entry.mapped())
                entry.mapped()(call("valueOf", entry.key()));
        }
    }

    // Pumps, then tests the condition, then the time, so the condition is tried at least once and
    // a late success still counts. The condition may itself call run(), which waits and pumps in
    // turn, so the real wait can exceed the limit. A timeout only returns false; reporting it is
    // up to the caller.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = slowMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            pump();
            if (condition())
                return true;
            if (timer.elapsed() > timeoutMs)
                return false;
            // Wait for events rather than sleep: the view's frames pass through this thread.
            QEventLoop pause;
            // Ends the pause after 5 ms even when no event arrives, so the condition is polled
            // regularly without a busy loop.
            QTimer::singleShot(5, &pause, &QEventLoop::quit);
            pause.exec();
        }
    }

    // Lets the page run (frames, animations) for a while without blocking
    // the main thread, which the web view's frames pass through.
    void spin(int ms)
    {
        // The wait can last longer than asked, as the time is only checked between pumps.
        // Measurements therefore use the page's clock and not this duration.
        QElapsedTimer timer;
        timer.start();
        waitFor([&] { return timer.elapsed() >= ms; }, ms + 1000);
    }

    // Waits until every play and pause the page asked for has taken effect.
    void settle()
    {
        // An animation stays pending between the call to play or pause and the moment it takes
        // effect. A position read in that gap could still change after a pause, or stand still
        // after a resume.
        if (!waitFor(
                [&] { return run("document.getAnimations().every(function (a) { return !a.pending; })").toBool(); },
                10000))
            ADD_FAILURE() << "animations still pending";
    }

    void resizeWindow(int width, int height)
    {
        window_->setProperty("width", width);
        window_->setProperty("height", height);
    }

    // Runs a script for the test itself, outside the overlay.
    QVariant run(const QString& script)
    {
        // This token is not put into waiting_, so pump() leaves the result in the window and it is
        // read here. The overlay's own answers are still delivered during the wait.
        const int token = send(script);
        if (!waitFor([&] { return call("isDone", token).toBool(); }, 30000))
            ADD_FAILURE() << "no answer from the page";
        return call("valueOf", token);
    }
    QJsonObject runJson(const QString& script)
    {
        // The script is placed inside a call, so it must be a single expression; longer code has
        // to be wrapped in a function that is called at once. A result that is not an object gives
        // an empty QJsonObject, whose members read as 0 or empty text, so polling conditions
        // simply try again.
        return QJsonDocument::fromJson(run("JSON.stringify(" + script + ")").toString().toUtf8()).object();
    }
    QString consoleText() { return call("consoleText").toString(); }

private:
    int send(const QString& script)
    {
        // Tokens only rise and are not reused, so a late result cannot be taken for that of
        // another script.
        const int token = ++lastToken_;
        QMetaObject::invokeMethod(window_.get(), "evaluate", Q_ARG(QVariant, token), Q_ARG(QVariant, script));
        return token;
    }
    QVariant call(const char* method, const QVariant& argument = {})
    {
        return test::callQml(window_.get(), method, argument);
    }

    QString page_;
    QQmlEngine engine_;
    // Declared after engine_ so that it is destroyed first: the QML objects must go before the
    // engine that runs them.
    std::unique_ptr<QObject> window_;
    TickerOverlay* overlay_ = nullptr;
    int loads_ = 0;
    int seenLoadEnds_ = 0;
    int lastToken_ = 0;
    std::map<int, ScriptDone> waiting_;
};

TickerBand bandSaying(const QString& text, float speed, bool left)
{
    TickerBand band;
    band.content = text;
    band.scrollSpeed = speed;
    band.scrollsLeft = left;
    return band;
}

// Read as markup, this would become an img element whose failed load runs its onerror handler.
const QString hostileText = QStringLiteral("<img src=x onerror=alert(1)>");

// Where a band's text stands and the page's clock, for speed measurements.
const QString sampleTrack = QStringLiteral(R"js((function (index) {
    var track = document.querySelectorAll('.track')[index];
    return { x: new DOMMatrixReadOnly(getComputedStyle(track).transform).m41, t: document.timeline.currentTime };
}))js");

class TickerPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on with a
        // null window.
        ASSERT_TRUE(view.ready());
        view.attach(&overlay);
    }

    void show(const TickerParameters& ticker)
    {
        overlay.sync(Theme::ticker, ticker, true, false, 1.0);
        // Both halves are needed. Before the first load ends nothing is waiting but no payload is
        // applied either; on a later call the previous payload may still be there, and only the
        // empty queue tells that the new one was answered.
        ASSERT_TRUE(view.waitFor([&] { return overlay.lastPayload().has_value() && view.waitingAnswers() == 0; }));
        // The page shows bands once its fonts are warmed.
        ASSERT_TRUE(view.waitFor([&] {
            return view
                .run("document.body.style.opacity === '1' && document.querySelectorAll('.band').length === "
                     + QString::number(ticker.bands.size()))
                .toBool();
        }));
    }

    QJsonObject sample(int band) { return view.runJson(sampleTrack + "(" + QString::number(band) + ")"); }

    // Pixels a second the band's text moves, measured on the page's own clock.
    double measuredSpeed(int band)
    {
        view.settle(); // a play still pending holds the text until the next frame
        const QJsonObject a = sample(band);
        view.spin(500);
        const QJsonObject b = sample(band);
        // Dividing by the page's own elapsed time makes an overlong spin harmless: -68 px in 500
        // ms and -136 px in 1000 ms both give -136 px/s. Both samples must fall in the same pass
        // of the loop, as a wrap between them would appear as a jump of a whole loop.
        const double dt = b["t"].toDouble() - a["t"].toDouble();
        EXPECT_GT(dt, 0.0);
        return (b["x"].toDouble() - a["x"].toDouble()) / dt * 1000.0;
    }

    // The view comes before the overlay because the overlay is built on a reference to it and must
    // be destroyed first.
    WebTickerView view{tickerPageHtml()};
    TickerOverlay overlay{view};
};

TEST_F(TickerPageTest, bandsScrollAtTheirSpeedAndDirection)
{
    TickerParameters ticker;
    ticker.bands = {bandSaying("leftwards", 40.0f, true), bandSaying("rightwards", -40.0f, false)};
    show(ticker);
    // 3.4 px/s per unit of speed; a negative speed only counts by its size.
    EXPECT_NEAR(measuredSpeed(0), -136.0, 136.0 * 0.15);
    // The sign gives the direction: x grows for a rightward band although its speed was given as
    // -40. With 15 % tolerance, 115.6 to 156.4 px/s passes.
    EXPECT_NEAR(measuredSpeed(1), 136.0, 136.0 * 0.15);
    // An empty console shows that the page logged no script error or warning during the test.
    EXPECT_EQ(view.consoleText(), QString());
}

TEST_F(TickerPageTest, bandTextsAreShownAsTextNeverAsMarkup)
{
    view.run("window.alertCalls = 0; window.alert = function () { window.alertCalls++; };");
    TickerParameters ticker;
    ticker.bands = {bandSaying(hostileText, 30.0f, true)};
    ticker.bands[0].separatorSymbol = QStringLiteral("<b>sep</b>");
    show(ticker);
    const QJsonObject seen = view.runJson(R"js({
        item: document.querySelector('.item').textContent,
        separator: document.querySelector('.separator').textContent,
        images: document.querySelectorAll('img').length,
        bold: document.querySelectorAll('b').length,
        itemChildren: document.querySelector('.item').children.length,
        alerts: window.alertCalls
    })js");
    // Getting the angle brackets back unchanged shows that the text was never parsed; parsed
    // markup would leave an element and no such characters.
    EXPECT_EQ(seen["item"].toString(), hostileText);
    EXPECT_EQ(seen["separator"].toString(), "<b>sep</b>");
    EXPECT_EQ(seen["images"].toInt(), 0);
    EXPECT_EQ(seen["bold"].toInt(), 0);
    EXPECT_EQ(seen["itemChildren"].toInt(), 0);
    view.spin(100);
    EXPECT_EQ(view.run("window.alertCalls").toInt(), 0);
}

TEST_F(TickerPageTest, pausingHoldsTheBandsWhereTheyStandAndResumingGoesOnFromThere)
{
    TickerParameters ticker;
    ticker.bands = {bandSaying("moving", 40.0f, true)};
    show(ticker);
    view.settle();
    // The band must be clearly away from its start first, or a pause that put it back to 0 could
    // not be told from one that held it.
    ASSERT_TRUE(view.waitFor([&] { return sample(0)["x"].toDouble() < -1.0; }, 10000)) << "the band never moved";

    ticker.motionPaused = true;
    show(ticker);
    view.settle();
    const double held = sample(0)["x"].toDouble();
    EXPECT_LT(held, -1.0) << "the band had moved before the pause";
    view.spin(300);
    // Exact equality is fair here, as a paused animation has a fixed time and so yields the same
    // transform on each reading.
    EXPECT_DOUBLE_EQ(sample(0)["x"].toDouble(), held);

    QElapsedTimer sinceResume;
    // Started before the resume is sent, and read after the sample is taken, so it covers at least
    // the whole time the band could have moved.
    sinceResume.start();
    ticker.motionPaused = false;
    show(ticker);
    view.settle();
    const double resumed = sample(0)["x"].toDouble();
    // Upper bound for the distance since the resume, with half as much again and 2 px to spare:
    // 200 ms gives 27.2 * 1.5 + 2 = 42.8 px. The text moves left, so x must lie between held minus
    // this and held, give or take half a pixel.
    const double mostTravel = 136.0 * double(sinceResume.elapsed()) / 1000.0 * 1.5 + 2.0;
    EXPECT_LE(resumed, held + 0.5);
    EXPECT_GE(resumed, held - mostTravel) << "the text went on from where it stood";
    EXPECT_LT(measuredSpeed(0), -100.0);

    // Reduce motion holds the bands as a pause does.
    overlay.sync(Theme::ticker, ticker, true, true, 1.0);
    // show() always passes reduce motion as false, so sync() is called directly and its one answer
    // awaited here.
    ASSERT_TRUE(view.waitFor([&] { return view.waitingAnswers() == 0; }));
    view.settle();
    const double still = sample(0)["x"].toDouble();
    view.spin(250);
    EXPECT_DOUBLE_EQ(sample(0)["x"].toDouble(), still);
}

TEST_F(TickerPageTest, speedsOutsideTheRangeAreLimited)
{
    TickerParameters ticker;
    ticker.bands = {bandSaying("fast", 500.0f, true), bandSaying("still", 0.4f, true)};
    show(ticker);
    // 150 is the top speed: 510 px/s, read from the running animation.
    const QString rate = QStringLiteral(
        "(function () { var t = document.querySelectorAll('.track')[%1];"
        " return { pxPerSecond: t.tickerAnimation.playbackRate * parseFloat(t.dataset.loopDistance) / 10,"
        " state: t.tickerAnimation.playState }; })()");
    // One loop takes 10 s at playback rate 1, so the speed is rate times loop distance over 10. A
    // loop of 2816 px, for example, needs a rate of about 1.81 to reach 510 px/s.
    ASSERT_TRUE(view.waitFor(
        [&] { return std::abs(view.runJson(rate.arg(0))["pxPerSecond"].toDouble() - 510.0) < 0.5; }, 10000));
    // At 3.4 px/s per unit, 0.4 would still creep at 1.36 px/s; the page is expected to hold such
    // a band still instead.
    EXPECT_EQ(view.runJson(rate.arg(1))["state"].toString(), "paused");
}

TEST_F(TickerPageTest, bandTextsSeparatorsAndFontsAsThePageLaysThemOut)
{
    TickerParameters ticker;
    // The two bands take opposite branches. The first has blank text, no separator and a font name
    // containing quotes; the second has a separator padded with blanks and no font name.
    TickerBand plain = bandSaying("   ", 20.0f, true);
    plain.separatorSymbol = QString();
    plain.itemSpacing = 40.0f;
    plain.fontName = QStringLiteral("My \"Quoted\" Font");
    TickerBand marked = bandSaying("marked", 20.0f, true);
    marked.separatorSymbol = QStringLiteral("  \u2022 ");
    marked.itemSpacing = 50.0f;
    marked.fontName = QString();
    ticker.bands = {plain, marked};
    show(ticker);

    const QJsonObject seen = view.runJson(R"js((function () {
        var bands = document.querySelectorAll('.band');
        var plainItem = bands[0].querySelector('.item');
        var mark = bands[1].querySelector('.separator');
        return {
            emptyText: plainItem.textContent,
            padding: plainItem.style.paddingRight,
            plainSeparators: bands[0].querySelectorAll('.separator').length,
            plainFont: bands[0].firstElementChild.style.fontFamily,
            markedFont: bands[1].firstElementChild.style.fontFamily,
            mark: mark.textContent,
            markWidth: mark.style.width,
            groups: bands[1].querySelectorAll('.group').length
        };
    })())js");
    EXPECT_EQ(seen["emptyText"].toString(), "YOUR TICKER TEXT");
    // Without a separator the item spacing becomes padding after the text; with one, as in the
    // second band, it becomes the separator's width.
    EXPECT_EQ(seen["padding"].toString(), "40px");
    EXPECT_EQ(seen["plainSeparators"].toInt(), 0);
    // The inner quotes must be gone, since they would end the quoted CSS family name early. Only
    // the start is compared because fallback fonts may follow.
    EXPECT_TRUE(seen["plainFont"].toString().startsWith("\"My Quoted Font\""))
        << seen["plainFont"].toString().toStdString();
    EXPECT_TRUE(seen["markedFont"].toString().startsWith("\"Helvetica Neue\""));
    EXPECT_EQ(seen["mark"].toString(), QStringLiteral("\u2022"));
    EXPECT_EQ(seen["markWidth"].toString(), "50px");
    EXPECT_EQ(seen["groups"].toInt(), 3);

    // A band left out of the next payload leaves the page.
    ticker.bands = {marked};
    show(ticker);
    EXPECT_EQ(view.run("document.querySelector('.band .item').textContent").toString(), "marked");
    EXPECT_EQ(view.consoleText(), QString());
}

TEST_F(TickerPageTest, turningABandAroundKeepsItsPhase)
{
    TickerParameters ticker;
    ticker.bands = {bandSaying("turning", 40.0f, true)};
    ticker.motionPaused = true; // held, so the phase can be compared exactly
    show(ticker);
    // 3210 ms of the 10 s loop is a phase of 32.1 %. A point away from the middle is needed, since
    // at 50 % both directions stand at the same place and the turn would not show.
    view.run("document.querySelector('.track').tickerAnimation.currentTime = 3210;");
    const QString state =
        QStringLiteral("(function () { var t = document.querySelector('.track');"
                       " return { time: t.tickerAnimation.currentTime, direction: t.dataset.animationDirection,"
                       " x: new DOMMatrixReadOnly(getComputedStyle(t).transform).m41, loop: "
                       "parseFloat(t.dataset.loopDistance) }; })()");
    const QJsonObject before = view.runJson(state);
    ticker.bands[0].scrollsLeft = false;
    show(ticker);
    const QJsonObject after = view.runJson(state);
    EXPECT_EQ(before["direction"].toString(), "left");
    EXPECT_EQ(after["direction"].toString(), "right");
    EXPECT_NEAR(after["time"].toDouble(), 3210.0, 0.5);
    // Leftwards at 32.1 % of the loop stands at -32.1 %; rightwards at the same phase at -(100 - 32.1) %.
    const double loop = before["loop"].toDouble();
    // With a loop of 3000 px, the text stands at -963 px before the turn and at -2037 px after it.
    EXPECT_NEAR(before["x"].toDouble(), -0.321 * loop, 1.0);
    EXPECT_NEAR(after["x"].toDouble(), -(1.0 - 0.321) * loop, 1.0);
}

TEST_F(TickerPageTest, resizingTheWindowMeasuresTheBandsAgain)
{
    TickerParameters ticker;
    ticker.bands = {bandSaying("wide", 40.0f, true)};
    show(ticker);
    const QString measure =
        QStringLiteral("(function () { var t = document.querySelector('.track');"
                       " return { signature: t.dataset.signature, loop: parseFloat(t.dataset.loopDistance) }; })()");
    const QJsonObject narrow = view.runJson(measure);
    // The signature ends in a step derived from the window width, 8 at 1024 px and 13 at 1600 px,
    // so a new ending shows that the band was measured again.
    EXPECT_TRUE(narrow["signature"].toString().endsWith("|w:8")) << narrow["signature"].toString().toStdString();
    // The loop must span at least 2.75 window widths: 2816 px here, and 4400 px after the resize.
    EXPECT_GE(narrow["loop"].toDouble(), 1024 * 2.75);

    view.resizeWindow(1600, 400);
    // The new size reaches the page some time after the window properties are set, so the result
    // is polled.
    ASSERT_TRUE(view.waitFor([&] { return view.runJson(measure)["signature"].toString().endsWith("|w:13"); }, 10000));
    EXPECT_GE(view.runJson(measure)["loop"].toDouble(), 1600 * 2.75);
    // Measuring again must not leave a second copy of the band behind.
    EXPECT_EQ(view.run("document.querySelectorAll('.band').length").toInt(), 1);
}

TEST_F(TickerPageTest, hidingTheTickerStopsThePage)
{
    TickerParameters ticker;
    ticker.bands = {bandSaying("going", 40.0f, true)};
    show(ticker);
    // Choosing another theme hides the ticker. show() would not do here, as it waits for an
    // applied payload and hiding clears it.
    overlay.sync(Theme::neon, ticker, true, false, 1.0);
    ASSERT_TRUE(view.waitFor([&] { return view.run("document.querySelectorAll('.band').length").toInt() == 0; }));
    const QJsonObject seen = view.runJson(R"js({
        animations: document.getAnimations().length,
        opacity: document.body.style.opacity
    })js");
    EXPECT_EQ(seen["animations"].toInt(), 0);
    EXPECT_EQ(seen["opacity"].toString(), "0");

    // Back to the ticker: the same bands return without a reload.
    show(ticker);
    // The document stays loaded while hidden, so the count still stands at the first load.
    EXPECT_EQ(view.loads(), 1);
}

TEST(TickerPageWithoutScript, aPageWithoutTheTickerObjectIsAFailure)
{
    WebTickerView view(QStringLiteral("<!DOCTYPE html><html><body>not the ticker</body></html>"));
    ASSERT_TRUE(view.ready());
    TickerOverlay overlay(view);
    view.attach(&overlay);
    TickerParameters ticker;
    // Called directly because show() waits for an applied payload, which this page can never give.
    overlay.sync(Theme::ticker, ticker, true, false, 1.0);
    // One load, its apply answered "missing", one reload, the same again, then quiet.
    ASSERT_TRUE(view.waitFor([&] {
        // The load count reaches 2 as soon as the reload starts, so the other conditions are
        // needed to wait until that load has ended and its apply has been answered and rejected.
        return view.loads() == 2 && !overlay.isLoadingDocument() && view.waitingAnswers() == 0
            && !overlay.hasLoadedDocument();
    }));
    // Leaves time for an unwanted third load to show itself.
    view.spin(200);
    EXPECT_EQ(view.loads(), 2);
    EXPECT_FALSE(overlay.lastPayload());
    // The payload stays pending after the second failure, so that a later sync can try again.
    EXPECT_TRUE(overlay.pendingPayload());
    // Asks the page directly, past the overlay, to confirm that the failure seen above is the
    // missing ticker object and not some other error.
    EXPECT_EQ(tickerScriptStatus(view.run(tickerApplyScript(R"({"bands":[]})"))), TickerScriptStatus::missing);
}

} // namespace
} // namespace halcyonite
