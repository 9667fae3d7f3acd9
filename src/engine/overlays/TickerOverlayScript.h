#pragma once
// The ticker page, the two scripts the program runs in it, and how their
// answers are read.
//
// Values reach the page only as JSON data, through one entry point that
// answers with a status, so a page without its script object is a failure
// the overlay sees, never a silent success:
//
//   (function (payload) { …; if (!ticker) return "missing"; ticker.apply(payload); return "ok"; })(<JSON>)
//
// The JSON text is made script-safe first (platform/ScriptSafeJson.h).

#include <QString>
#include <QVariant>

#include <string>
#include <string_view>

namespace halcyonite {

enum class TickerScriptStatus {
    ok,      // the page took the call
    missing, // the page has no ticker script object (not the ticker page, or not loaded)
    failed,  // the script threw, or the evaluation itself failed
};

// The ticker page itself (resources/pages/ticker.html), loaded with no base
// URL; empty only if the program was built without its pages.
QString tickerPageHtml();

QString tickerApplyScript(std::string_view payloadJson);
QString tickerStopScript();

// Reads the result of evaluating one of the scripts above.
TickerScriptStatus tickerScriptStatus(const QVariant& result);

} // namespace halcyonite
