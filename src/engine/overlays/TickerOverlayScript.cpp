/*
 * Builds the scripts run in the ticker page and reads their answers. Both scripts turn a missing
 * object or a throw into a returned string, so tickerScriptStatus() can sort the outcome from a
 * single value.
 */
#include "engine/overlays/TickerOverlayScript.h"

#include "platform/ScriptSafeJson.h"

#include <QFile>

namespace halcyonite {

namespace {

// Stops right after the call's opening parenthesis; tickerApplyScript() appends the JSON as the
// argument and closes the call.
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

QString tickerPageHtml()
{
    // Read once, on the first call; a failed open is kept as an empty page for the rest of the
    // run.
    static const QString page = [] {
        QFile file(QStringLiteral(":/pages/ticker.html"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return page;
}

QString tickerApplyScript(std::string_view payloadJson)
{
    std::string script(applyScriptHead);
    script += platform::scriptSafeJson(payloadJson);
    script += ");";
    return QString::fromStdString(script);
}

QString tickerStopScript()
{
    return QString::fromUtf8(stopScript.data(), qsizetype(stopScript.size()));
}

TickerScriptStatus tickerScriptStatus(const QVariant& result)
{
    // Checked by type first, since toString() would also turn numbers and other values into text.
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
