// The ticker page's payload and the script that carries it: the members the
// page reads, refusal of numbers that are not finite, and the script text
// run through a real JavaScript engine, which must hand the page exactly the
// payload, whatever the band texts hold.

#include "engine/overlays/TickerOverlayScript.h"
#include "engine/overlays/TickerPayload.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace halcyonite {
namespace {

// Shared starting point for several tests here. Band 0 stays as resize() leaves it, while band 1
// gets its own text, a negative speed and scrollsLeft false. It is returned by value, so a test
// can change its ticker freely.
TickerParameters twoBands()
{
    TickerParameters ticker;
    ticker.bands.resize(2);
    ticker.bands[1].content = QStringLiteral("second");
    ticker.bands[1].scrollSpeed = -40.0f;
    ticker.bands[1].scrollsLeft = false;
    ticker.motionPaused = true;
    return ticker;
}

TEST(TickerPayload, carriesEveryBandMemberThePageReads)
{
    const TickerParameters ticker = twoBands();
    // reduceMotion goes in as false while motionPaused is true, so the checks below would notice
    // if the two flags were swapped.
    const auto text = makeTickerPayloadJson(ticker, false, 2.0);
    ASSERT_TRUE(text) << text.error().describe();
    const auto value = JsonReader::read(*text);
    ASSERT_TRUE(value);
    EXPECT_EQ(*JsonWriter::write(*value), *text); // compact: no white space between tokens
    const JsonObject& o = *value->object();
    std::vector<std::string> keys;
    for (const auto& member : o)
        keys.push_back(member.key);
    // Compared as a sequence, so a missing, extra or reordered member fails. Whoever changes the
    // payload's members has to change this list and bandKeys with it.
    EXPECT_EQ(keys, (std::vector<std::string>{"reduceMotion", "motionPaused", "pixelScale", "bands"}));
    EXPECT_EQ(o.find("reduceMotion")->toBool(), false);
    EXPECT_EQ(o.find("motionPaused")->toBool(), true);
    EXPECT_EQ(o.find("pixelScale")->toDouble(), 2.0);

    const JsonArray& bands = *o.find("bands")->array();
    // This has to stop the test, since the loop below indexes both bands and would run past a
    // shorter array.
    ASSERT_EQ(bands.size(), 2u);
    const std::vector<std::string> bandKeys{
        "id",          "content",     "separatorSymbol", "positionY",  "height",     "angle",         "scrollSpeed",
        "scrollsLeft", "itemSpacing", "fontSize",        "fontName",   "fontWeight", "letterSpacing", "bandColorR",
        "bandColorG",  "bandColorB",  "bandOpacity",     "textColorR", "textColorG", "textColorB",    "textOpacity"};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TickerBand& band = ticker.bands[i];
        const JsonObject& b = *bands[i].object();
        std::vector<std::string> seen;
        for (const auto& member : b)
            seen.push_back(member.key);
        EXPECT_EQ(seen, bandKeys);
        const std::string id = *b.find("id")->string();
        // 36 characters are the 32 hexadecimal digits of a UUID and its four hyphens, without
        // braces. Qt writes the digits in lower case and the payload in upper case, hence
        // toUpper() in the next check.
        EXPECT_EQ(id.size(), 36u);
        EXPECT_EQ(QString::fromStdString(id), band.id.toString(QUuid::WithoutBraces).toUpper());
        EXPECT_EQ(*b.find("content")->string(), band.content.toStdString());
        EXPECT_EQ(*b.find("separatorSymbol")->string(), band.separatorSymbol.toStdString());
        // Exact equality is meant here: a float such as -40 has to survive the trip through
        // decimal text without any tolerance.
        EXPECT_EQ(b.find("positionY")->toFloat(), band.positionY);
        EXPECT_EQ(b.find("scrollSpeed")->toFloat(), band.scrollSpeed);
        EXPECT_EQ(b.find("scrollsLeft")->toBool(), band.scrollsLeft);
        EXPECT_EQ(b.find("bandColorR")->toFloat(), band.bandColorR);
        EXPECT_EQ(b.find("textOpacity")->toFloat(), band.textOpacity);
    }
    // The ticker's own background is not the page's business.
    EXPECT_EQ(text->find("background"), std::string::npos);
}

// The payload builder passes numbers through and leaves limits to the page, so a clamp added to
// makeTickerPayloadJson would fail here. reduceMotion is true this time, the counterpart of the
// false sent above, so a constant could not satisfy both tests.
TEST(TickerPayload, valuesAreSentAsTheyStand)
{
    TickerParameters ticker;
    ticker.bands.resize(1);
    ticker.bands[0].height = 5000.0f; // the page limits it to 220
    ticker.bands[0].scrollSpeed = -500.0f;
    const auto value = JsonReader::read(*makeTickerPayloadJson(ticker, true, 1.0));
    const JsonObject& band = *(*value->find("bands")->array())[0].object();
    EXPECT_EQ(band.find("height")->toFloat(), 5000.0f);
    EXPECT_EQ(band.find("scrollSpeed")->toFloat(), -500.0f);
    EXPECT_EQ(value->find("reduceMotion")->toBool(), true);
}

TEST(TickerPayload, theFontIsTheFamilyItStandsForHereOrTheNameAsGiven)
{
    // "Helvetica" is not installed on Linux; the page gets the family its
    // alias names, so what the band editor lists as available is drawn.
    const struct {
        // name is what the band holds and sent is what the payload must carry. An unknown family
        // keeps its name instead of turning into some fallback font, and an empty name stays
        // empty. The first case depends on the machine's font setup resolving the alias to
        // Liberation Sans.
        const char* name;
        const char* sent;
    } cases[] = {{"Helvetica", "Liberation Sans"},
                 {"DejaVu Sans Mono", "DejaVu Sans Mono"},
                 {"No Such Family", "No Such Family"},
                 {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TickerParameters ticker;
        ticker.bands.resize(1);
        ticker.bands[0].fontName = QString::fromUtf8(c.name);
        const auto value = JsonReader::read(*makeTickerPayloadJson(ticker, false, 1.0));
        const JsonObject& band = *(*value->find("bands")->array())[0].object();
        // The member has to be a string even for the empty name, not null; the next check also
        // dereferences it.
        ASSERT_TRUE(band.find("fontName")->string());
        EXPECT_EQ(*band.find("fontName")->string(), c.sent);
    }
}

TEST(TickerPayload, aNumberThatIsNotFiniteGivesAnErrorNotAPayload)
{
    // JSON has no notation for NaN or infinity, so the builder has to report an error instead of
    // writing text the page could not parse.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        TickerParameters ticker = twoBands();
        ticker.bands[1].height = bad;
        const auto text = makeTickerPayloadJson(ticker, false, 1.0);
        ASSERT_FALSE(text);
        // The message must give the path to the bad value, with a zero-based index: band 0 is
        // finite, so only bands[1] may be blamed.
        EXPECT_NE(text.error().describe().find("bands[1].height"), std::string::npos) << text.error().describe();
    }
}

TEST(TickerPayload, pixelScaleIsAtLeastOne)
{
    // Fractions above one pass through, as 1.5 does, and smaller or negative scales rise to 1.
    // Infinity also becomes 1, which a plain maximum of the scale and 1 would not do.
    const std::pair<double, double> cases[] = {
        {2.0, 2.0},
        {1.5, 1.5},
        {1.0, 1.0},
        {0.5, 1.0},
        {0.0, 1.0},
        {-3.0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& [scale, expected] : cases)
        EXPECT_EQ(tickerPixelScale(scale), expected) << scale;
}

// --- the script -------------------------------------------------------------

// Runs the apply script in a JavaScript engine whose page object records
// what it was given; returns the script's answer.
QJSValue runWithTickerObject(QJSEngine& js, const QString& script)
{
    // QJSEngine is a bare language engine without a browser's window or alert, so both are
    // supplied here, and window must exist before the ticker object is attached to it.
    js.globalObject().setProperty("window", js.newObject());
    // Counts calls instead of showing anything, so that band text which ran as code leaves a trace
    // the test can read.
    js.evaluate("var alerts = 0; function alert() { alerts++; }");
    // apply stores the payload as JSON text, which C++ can read back as a plain string. It reaches
    // its list through "this", so the script has to call it as a method of the object.
    js.evaluate("window.HalcyoniteTicker = { received: [], stopped: 0,"
                " apply: function (p) { this.received.push(JSON.stringify(p)); },"
                " stop: function () { this.stopped++; } };");
    return js.evaluate(script);
}

TEST(TickerOverlayScript, thePageReceivesExactlyThePayload)
{
    TickerParameters ticker = twoBands();
    // Texts that are markup, script, quotes, line and paragraph separators,
    // control characters and characters outside the basic plane.
    ticker.bands[0].content = QString::fromUtf8(
        "<img src=x onerror=alert(1)></script><script>alert(2)</script> \"quoted\" \\ back\u2028line\u2029para");
    // The tail tries to close an enclosing function call and start a statement of its own. The
    // four bytes before it are one character that takes two UTF-16 units. The space after \x01 and
    // \xB5 ends the escape; a hexadecimal digit there would be read as part of it.
    ticker.bands[1].content = QString::fromUtf8("tab\there nul\x01 emoji \xF0\x9F\x8C\xB5 })();alert(3);((");
    ticker.bands[1].separatorSymbol = QString::fromUtf8("</");
    ticker.bands[1].fontName = QString::fromUtf8("Evil\", serif; x: url(javascript:alert(1))");

    const auto json = makeTickerPayloadJson(ticker, false, 1.0);
    ASSERT_TRUE(json);
    const QString script = tickerApplyScript(*json);
    // JSON allows these two separators raw inside strings, but older JavaScript treats them as
    // line ends that break a literal. "</" could end a surrounding script element. These checks
    // look at the script's text; the run below shows that the values still arrive.
    EXPECT_FALSE(script.contains(QChar(0x2028)));
    EXPECT_FALSE(script.contains(QChar(0x2029)));
    EXPECT_FALSE(script.contains("</"));

    QJSEngine js;
    const QJSValue answer = runWithTickerObject(js, script);
    ASSERT_FALSE(answer.isError()) << answer.toString().toStdString();
    EXPECT_EQ(answer.toString(), "ok");
    const QJSValue received = js.evaluate("window.HalcyoniteTicker.received");
    ASSERT_EQ(received.property("length").toInt(), 1);
    // Both sides are parsed before comparing, because JSON.stringify may spell numbers or order
    // members differently from the payload writer.
    const auto given = QJsonDocument::fromJson(received.property(0).toString().toUtf8());
    const auto sent = QJsonDocument::fromJson(QByteArray::fromStdString(*json));
    // A failed parse gives a null document, and two null documents would compare as equal.
    ASSERT_FALSE(sent.isNull());
    EXPECT_EQ(given, sent);
    // Compares with the original texts too, since damage done while building the payload would be
    // the same in given and sent.
    EXPECT_EQ(given["bands"][0]["content"].toString(), ticker.bands[0].content);
    EXPECT_EQ(given["bands"][1]["fontName"].toString(), ticker.bands[1].fontName);
    EXPECT_EQ(js.evaluate("alerts").toInt(), 0); // no text ran as script
}

TEST(TickerOverlayScript, answersTellAFailureFromASuccess)
{
    const std::string json = R"({"bands":[]})";
    QJSEngine js;
    js.globalObject().setProperty("window", js.newObject());
    // With a window but no ticker object, both scripts must answer "missing" instead of failing on
    // the undefined member.
    EXPECT_EQ(tickerScriptStatus(js.evaluate(tickerApplyScript(json)).toVariant()), TickerScriptStatus::missing);
    EXPECT_EQ(tickerScriptStatus(js.evaluate(tickerStopScript()).toVariant()), TickerScriptStatus::missing);

    js.evaluate(
        "window.HalcyoniteTicker = { apply: function () { throw new Error('broken'); }, stop: function () {} };");
    const QJSValue thrown = js.evaluate(tickerApplyScript(json));
    // The exception's message has to reach the caller in the answer, although the status only says
    // failed.
    EXPECT_TRUE(thrown.toString().contains("broken"));
    EXPECT_EQ(tickerScriptStatus(thrown.toVariant()), TickerScriptStatus::failed);
    EXPECT_EQ(tickerScriptStatus(js.evaluate(tickerStopScript()).toVariant()), TickerScriptStatus::ok);

    // An object without the functions is as good as none.
    js.evaluate("window.HalcyoniteTicker = { apply: 1 };");
    // apply is truthy but cannot be called, so testing only for its presence would lead to an
    // exception and the status failed.
    EXPECT_EQ(tickerScriptStatus(js.evaluate(tickerApplyScript(json)).toVariant()), TickerScriptStatus::missing);

    // Only the exact texts "ok" and "missing" have a meaning of their own. The match is
    // case-sensitive, and every other answer listed counts as a failure.
    const std::pair<QVariant, TickerScriptStatus> answers[] = {
        {QVariant(QStringLiteral("ok")), TickerScriptStatus::ok},
        {QVariant(QStringLiteral("missing")), TickerScriptStatus::missing},
        {QVariant(), TickerScriptStatus::failed}, // the evaluation itself failed
        {QVariant(QStringLiteral("OK")), TickerScriptStatus::failed},
        {QVariant(true), TickerScriptStatus::failed}, // what "a && a.apply(…)" style scripts answer
        {QVariant(QStringLiteral("error: x")), TickerScriptStatus::failed},
    };
    for (const auto& [result, expected] : answers)
        EXPECT_EQ(tickerScriptStatus(result), expected) << result.toString().toStdString();
}

} // namespace
} // namespace halcyonite
