#pragma once
// A web view an overlay drives, as the overlay sees it: what the ticker's
// view and each of the garden's views have in common. The desktop windows
// implement them over QtWebEngine; tests give scripted ones.
//
// All calls and answers happen on the main thread.

#include <QString>
#include <QVariant>

#include <functional>

namespace halcyonite {

class OverlayWebView {
public:
    // The script's result; an invalid value when the evaluation failed.
    using ScriptDone = std::function<void(const QVariant& result)>;

    virtual ~OverlayWebView() = default;

    virtual void setHidden(bool hidden) = 0;
    // Runs a script in the current page. `done`, when given, is called later,
    // never before evaluate returns.
    virtual void evaluate(const QString& script, ScriptDone done) = 0;
};

} // namespace halcyonite
