#pragma once
// The web views a display's garden overlay drives, as the overlay sees them.
// The desktop window implements them over QtWebEngine in its garden slot;
// tests give scripted ones. Main thread only.

#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace halcyonite {

// One plant's or the can's view.
class GardenOverlayWebView {
public:
    // The script's result; an invalid value when the evaluation failed.
    using ScriptDone = std::function<void(const QVariant& result)>;

    virtual ~GardenOverlayWebView() = default;
    // In the display's coordinates (points, origin top left).
    virtual void setFrame(const QRectF& frame) = 0;
    virtual void setHidden(bool hidden) = 0;
    // Loads a page with no base URL.
    virtual void loadPage(const QString& html) = 0;
    // `done` is called later, never before evaluate returns.
    virtual void evaluate(const QString& script, ScriptDone done) = 0;
};

// Makes the views and shows or hides them all at once.
class GardenOverlayViews {
public:
    virtual ~GardenOverlayViews() = default;
    // A hidden, empty view; `loadFinished` runs each time a page finished
    // loading in it. The can's view covers every plant's.
    virtual std::unique_ptr<GardenOverlayWebView> makePlantView(std::function<void()> loadFinished) = 0;
    virtual std::unique_ptr<GardenOverlayWebView> makeCanView(std::function<void()> loadFinished) = 0;
    virtual void setOverlayHidden(bool hidden) = 0;
};

} // namespace halcyonite
