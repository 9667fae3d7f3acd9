// libFuzzer target: ticker bands built from any bytes (text of any UTF-16,
// line separators, "</", quotes; numbers of any bits) become the ticker
// payload and the script that hands it to the page. Run by a JavaScript
// engine, the script must call the page's apply() with exactly what
// JSON.parse gives for the payload text: the text reaches the page as data,
// never as code.

#include "engine/overlays/TickerOverlayScript.h"
#include "engine/overlays/TickerPayload.h"
#include "fuzz/FuzzInput.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace halcyonite;
using halcyonite::fuzz::FuzzInput;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QString anyText(FuzzInput& input)
{
    const std::string bytes = input.text(256);
    // Half the time the bytes are UTF-16 code units (lone surrogates too).
    if (!bytes.empty() && (bytes[0] & 1))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 1),
                                  qsizetype((bytes.size() - 1) / 2));
    return QString::fromUtf8(bytes);
}

float anyFloat(FuzzInput& input)
{
    return input.boolean() ? input.real<float>() : input.realInRange(-1000.f, 1000.f);
}

QJSEngine& engine()
{
    static int argc = 1;
    static char name[] = "ticker_payload_fuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QJSEngine js;
    static const bool ready = [] {
        js.evaluate(QStringLiteral("var received = null;"
                                   "var window = { HalcyoniteTicker: { apply: function (payload) { received = "
                                   "JSON.stringify(payload); } } };"));
        return true;
    }();
    (void)ready;
    return js;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    TickerParameters ticker;
    ticker.bands.clear();
    ticker.motionPaused = input.boolean();
    const bool reduceMotion = input.boolean();
    const double pixelScale = tickerPixelScale(input.real<double>());
    const int count = input.integerInRange(0, 3);
    for (int i = 0; i < count; ++i) {
        TickerBand band;
        band.content = anyText(input);
        band.separatorSymbol = anyText(input);
        band.fontName = anyText(input);
        band.positionY = anyFloat(input);
        band.height = anyFloat(input);
        band.scrollSpeed = anyFloat(input);
        band.textOpacity = anyFloat(input);
        ticker.bands.push_back(band);
    }

    const auto json = makeTickerPayloadJson(ticker, reduceMotion, pixelScale);
    if (!json) {
        // Only a number that is not finite may stop the payload.
        require(json.error().message.find("cannot be written") != std::string::npos);
        return 0;
    }
    QJSEngine& js = engine();
    js.globalObject().setProperty(QStringLiteral("received"), QJSValue(QJSValue::NullValue));
    const QJSValue status = js.evaluate(tickerApplyScript(*json));
    require(!status.isError() && status.toString() == QLatin1String("ok"));

    js.globalObject().setProperty(QStringLiteral("payloadText"), QString::fromStdString(*json));
    const QJSValue expected = js.evaluate(QStringLiteral("JSON.stringify(JSON.parse(payloadText))"));
    require(!expected.isError());
    require(js.globalObject().property(QStringLiteral("received")).toString() == expected.toString());
    return 0;
}
