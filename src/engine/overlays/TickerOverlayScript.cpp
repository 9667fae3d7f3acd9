#include "engine/overlays/TickerOverlayScript.h"

#include <QFile>

namespace halcyonite {

namespace {

constexpr std::string_view applyScriptHead = R"js((function (payload) {
    var ticker = window.HalcyoniteTicker;
    if (!ticker || typeof ticker.apply !== "function") { return "missing"; }
    try { ticker.apply(payload); } catch (error) { return "error: " + error; }
    return "ok";
})()js";

constexpr std::string_view stopScript = R"js((function () {
    var ticker = window.HalcyoniteTicker;
    if (!ticker || typeof ticker.stop !== "function") { return "missing"; }
    try { ticker.stop(); } catch (error) { return "error: " + error; }
    return "ok";
})();)js";

} // namespace

std::string scriptSafeJson(std::string_view json)
{
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8; inside JSON
        // they can only stand in strings, where \u escapes mean the same.
        if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80'
            && (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '<' && i + 1 < json.size() && json[i + 1] == '/') {
            out += "<\\/";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString tickerPageHtml()
{
    static const QString page = [] {
        QFile file(QStringLiteral(":/pages/ticker.html"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return page;
}

QString tickerApplyScript(std::string_view payloadJson)
{
    std::string script(applyScriptHead);
    script += scriptSafeJson(payloadJson);
    script += ");";
    return QString::fromStdString(script);
}

QString tickerStopScript()
{
    return QString::fromUtf8(stopScript.data(), qsizetype(stopScript.size()));
}

TickerScriptStatus tickerScriptStatus(const QVariant& result)
{
    if (result.metaType() != QMetaType::fromType<QString>())
        return TickerScriptStatus::failed;
    const QString text = result.toString();
    if (text == QLatin1String("ok"))
        return TickerScriptStatus::ok;
    if (text == QLatin1String("missing"))
        return TickerScriptStatus::missing;
    return TickerScriptStatus::failed;
}

} // namespace halcyonite
