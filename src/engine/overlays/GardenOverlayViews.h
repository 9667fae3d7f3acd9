#pragma once
// The web views a display's garden overlay drives (see OverlayWebView), in
// the desktop window's garden slot. Main thread only.

#include "engine/overlays/OverlayWebView.h"

#include <QRectF>

#include <functional>
#include <memory>

namespace halcyonite {

// One plant's or the can's view.
class GardenOverlayWebView : public OverlayWebView {
public:
    // In the display's coordinates (points, origin top left).
    virtual void setFrame(const QRectF& frame) = 0;
    // Loads a page with no base URL.
    virtual void loadPage(const QString& html) = 0;
    // The page's process ended (killed, crashed) and no page has loaded
    // since: the view says so in the page's place.
    virtual bool pageLost() const = 0;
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
