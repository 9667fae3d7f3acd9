#pragma once
// The ticker of one desktop window: a transparent web view filling the
// window's ticker slot, driven by a TickerOverlay. While the view lives,
// hiding stops the page and keeps it loaded (see DesktopOverlay for when the
// view is made and let go).

#include "engine/overlays/DesktopOverlay.h"
#include "engine/overlays/TickerOverlay.h"
#include "engine/overlays/TickerOverlayView.h"

#include <memory>

namespace halcyonite {

namespace platform {
class WebView;
}

class DesktopTickerOverlay : public DesktopOverlay, private TickerOverlayView {
    Q_OBJECT

public:
    // Brings the window's ticker in line with the states.
    static void sync(BackgroundDisplayWindow& window, const DisplayOverlayStates& states);
    // The window's ticker; none before the first sync.
    static DesktopTickerOverlay* of(const BackgroundDisplayWindow& window);
    ~DesktopTickerOverlay() override;

    // None while there are no views.
    platform::WebView* webView() const { return web_.get(); }
    TickerOverlay* overlay() const { return overlay_.get(); }

private:
    friend class DesktopOverlay;
    explicit DesktopTickerOverlay(BackgroundDisplayWindow& window);

    // DesktopOverlay
    bool isChosen(const DisplayOverlayStates& states) const override;
    bool isEnabled(const DisplayOverlayStates& states) const override;
    void makeViews() override;
    void releaseViews() override;
    void show(const DisplayOverlayStates& states) override;

    // TickerOverlayView
    void setHidden(bool hidden) override;
    void loadTickerPage() override;
    void evaluate(const QString& script, ScriptDone done) override;

    std::unique_ptr<platform::WebView> web_;
    std::unique_ptr<TickerOverlay> overlay_;
};

} // namespace halcyonite
