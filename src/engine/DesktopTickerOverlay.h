#pragma once
// The ticker of one desktop window: a transparent web view filling the
// window's ticker slot, driven by a TickerOverlay.
//
// The web view and its overlay are made the first time the ticker is shown
// on the window and let go a while after the ticker theme is left (see
// OverlayViewLifetime); while they live, hiding stops the page and keeps it
// loaded. They live in the window's ticker slot and go with the window.
//
// Main thread. DisplayManager calls sync() for every window with each ticker
// state it is given and after every rebuild.

#include "engine/OverlayViewLifetime.h"
#include "engine/TickerOverlay.h"
#include "engine/TickerOverlayView.h"

#include <QObject>

#include <memory>

namespace halcyonite {

namespace platform {
class WebView;
}
class BackgroundDisplayWindow;
struct DisplayOverlayStates;

class DesktopTickerOverlay : public QObject, private TickerOverlayView {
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
    explicit DesktopTickerOverlay(BackgroundDisplayWindow& window);
    void apply(const DisplayOverlayStates& states);
    void makeViews();
    void releaseViews();

    // TickerOverlayView
    void setHidden(bool hidden) override;
    void loadTickerPage() override;
    void evaluate(const QString& script, ScriptDone done) override;

    BackgroundDisplayWindow& window_;
    OverlayViewLifetime lifetime_;
    std::unique_ptr<platform::WebView> web_;
    std::unique_ptr<TickerOverlay> overlay_;
};

} // namespace halcyonite
