/*
 * Ties the ticker's web view to its overlay logic for one desktop window. Each sync finds or makes
 * the object in the window's ticker slot and passes the states to the lifetime, which makes or
 * releases the views. The overlay then drives the page through the TickerOverlayView methods,
 * while the page's load events go back to the overlay.
 */
#include "engine/DesktopTickerOverlay.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayOverlayStates.h"
#include "engine/DisplaySurfaceContainer.h"
#include "engine/TickerOverlayScript.h"
#include "platform/web/WebView.h"

namespace halcyonite {

DesktopTickerOverlay::DesktopTickerOverlay(BackgroundDisplayWindow& window)
    : QObject(window.container()->tickerSlot()),
      window_(window),
      lifetime_([this] { makeViews(); }, [this] { releaseViews(); })
{
    setObjectName(QStringLiteral("DesktopTickerOverlay"));
}

// Released by hand because members are destroyed in reverse order, which would end the overlay
// before the web view.
DesktopTickerOverlay::~DesktopTickerOverlay()
{
    releaseViews();
}

DesktopTickerOverlay* DesktopTickerOverlay::of(const BackgroundDisplayWindow& window)
{
    return window.container()->tickerSlot()->findChild<DesktopTickerOverlay*>(QString(), Qt::FindDirectChildrenOnly);
}

// A new ticker is not leaked: the slot it is made in becomes its parent and deletes it.
void DesktopTickerOverlay::sync(BackgroundDisplayWindow& window, const DisplayOverlayStates& states)
{
    DesktopTickerOverlay* ticker = of(window);
    (ticker ? ticker : new DesktopTickerOverlay(window))->apply(states);
}

void DesktopTickerOverlay::apply(const DisplayOverlayStates& states)
{
    // Going on after this line needs both views in place, as overlay_ is used without a check.
    if (!lifetime_.follow(states.theme == FluidTheme::ticker, states.isEnabled))
        return;
    overlay_->sync(states.theme, states.ticker, states.isEnabled, states.reduceMotionEnabled,
                   window_.devicePixelRatio());
}

void DesktopTickerOverlay::makeViews()
{
    web_ = std::make_unique<platform::WebView>(window_.container()->tickerSlot());
    web_->fillParent();
    overlay_ = std::make_unique<TickerOverlay>(static_cast<TickerOverlayView&>(*this));
    // The lambdas hold this plain pointer and are tied to this object, not to the overlay, so the
    // web view must never outlive the overlay.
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
