#pragma once
// The web view a ticker overlay drives, as the overlay sees it. The desktop
// window's view implements it over QtWebEngine; tests give a scripted one.
//
// All calls and answers happen on the main thread. The view reports the end
// of each page load to its overlay (TickerOverlay::pageLoadFinished /
// pageLoadFailed / contentProcessTerminated).

#include <QString>
#include <QVariant>

#include <functional>

namespace halcyonite {

class TickerOverlayView {
public:
    // The script's result; an invalid value when the evaluation failed.
    using ScriptDone = std::function<void(const QVariant& result)>;

    virtual ~TickerOverlayView() = default;

    virtual void setHidden(bool hidden) = 0;
    // Starts loading the ticker page, with no base URL.
    virtual void loadTickerPage() = 0;
    // Runs a script in the current page. `done`, when given, is called later,
    // never before evaluate returns.
    virtual void evaluate(const QString& script, ScriptDone done) = 0;
};

} // namespace halcyonite
