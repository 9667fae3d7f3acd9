/*
 * Runs the ticker page of one desktop window. The shared lifetime calls makeViews() and
 * releaseViews(), and show() passes the current states to the TickerOverlay, which works the web
 * view through the TickerOverlayView methods. The view's load and process signals go back to the
 * TickerOverlay, so the two refer to each other and the view has to go first.
 */
#include "engine/overlays/DesktopTickerOverlay.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayOverlayStates.h"
#include "engine/DisplaySurfaceContainer.h"
#include "engine/overlays/TickerOverlayScript.h"
#include "platform/web/WebView.h"

namespace halcyonite {

DesktopTickerOverlay::DesktopTickerOverlay(BackgroundDisplayWindow& window)
    : DesktopOverlay(window, window.container()->tickerSlot(), QStringLiteral("DesktopTickerOverlay"))
{}

DesktopTickerOverlay::~DesktopTickerOverlay()
{
    // Members are destroyed in reverse order of declaration, which would take overlay_ before
    // web_; releasing here keeps the view's last signals from reaching a dead overlay.
    releaseViews();
}

DesktopTickerOverlay* DesktopTickerOverlay::of(const BackgroundDisplayWindow& window)
{
    return find<DesktopTickerOverlay>(window.container()->tickerSlot());
}

void DesktopTickerOverlay::sync(BackgroundDisplayWindow& window, const DisplayOverlayStates& states)
{
    syncOn<DesktopTickerOverlay>(window, states);
}

bool DesktopTickerOverlay::isChosen(const DisplayOverlayStates& states) const
{
    return states.theme == Theme::ticker;
}

bool DesktopTickerOverlay::isEnabled(const DisplayOverlayStates& states) const
{
    return states.isEnabled;
}

void DesktopTickerOverlay::show(const DisplayOverlayStates& states)
{
    overlay_->sync(states.theme, states.ticker, states.isEnabled, states.reduceMotionEnabled,
                   window().devicePixelRatio());
}

void DesktopTickerOverlay::makeViews()
{
    // The desktop's bands are a picture, no document to read: the page
    // stays out of a screen reader's tree.
    web_ = std::make_unique<platform::WebView>(slot(), platform::WebView::Options{.pageForReaders = false});
    web_->fillParent();
    // Made after web_, since the view methods it can call use web_ without a null check.
    overlay_ = std::make_unique<TickerOverlay>(static_cast<TickerOverlayView&>(*this));
    // The lambdas hold this raw pointer; it stays valid because releaseViews() destroys the view,
    // and its connections, before the overlay.
    TickerOverlay* overlay = overlay_.get();
    connect(web_.get(), &platform::WebView::loadFinished, this, [overlay] { overlay->pageLoadFinished(); });
    connect(web_.get(), &platform::WebView::loadFailed, this, [overlay] { overlay->pageLoadFailed(); });
    connect(web_.get(), &platform::WebView::renderProcessTerminated, this,
            [overlay] { overlay->contentProcessTerminated(); });
}

void DesktopTickerOverlay::releaseViews()
{
    // The view first: its last events still reach a live overlay.
    web_.reset();
    overlay_.reset();
}

void DesktopTickerOverlay::setHidden(bool hidden)
{
    web_->setVisible(!hidden);
}

void DesktopTickerOverlay::loadTickerPage()
{
    web_->loadHtml(tickerPageHtml());
}

void DesktopTickerOverlay::evaluate(const QString& script, ScriptDone done)
{
    web_->evaluate(script, std::move(done));
}

} // namespace halcyonite
