/*
 * Drives the ticker's web view from display syncs and the view's load events. show() leaves the
 * payload text in pending_, flushPendingPayload() hands it over once the page is loaded, and
 * handleApplyResult() either records it as accepted or puts it back and reloads. Payload numbers
 * put late answers in order, and the hide count voids those from before a hide.
 */
#include "engine/overlays/TickerOverlay.h"

#include "engine/overlays/TickerPayload.h"
#include "platform/Log.h"

namespace halcyonite {

// self_ owns a small cell holding this pointer. It goes away with the overlay, so a later answer
// finds its weak pointer empty and does nothing.
TickerOverlay::TickerOverlay(TickerOverlayView& view) : view_(view), self_(std::make_shared<TickerOverlay*>(this)) {}

TickerOverlay::~TickerOverlay() = default;

void TickerOverlay::sync(Theme theme, const TickerParameters& ticker, bool isEnabled, bool reduceMotion,
                         double backingScale)
{
    const bool shown = isEnabled && theme == Theme::ticker;
    view_.setHidden(!shown);
    if (shown)
        show(ticker, reduceMotion, backingScale);
    else
        hide();
}

void TickerOverlay::hide()
{
    pending_.reset();
    last_.reset();
    ++showing_;
    if (hasLoadedDocument_)
        view_.evaluate(tickerStopScript(), {});
}

void TickerOverlay::show(const TickerParameters& ticker, bool reduceMotion, double backingScale)
{
    auto json = makeTickerPayloadJson(ticker, reduceMotion, tickerPixelScale(backingScale));
    if (!json) {
        // The page keeps what it shows until a later sync brings bands it can take.
        platform::log::error(platform::log::withProductPrefix("Ticker bands not sent: " + json.error().describe()));
        return;
    }
    // A waiting payload rules out this shortcut even when last_ matches: with A accepted and B
    // waiting, a return to A has to replace B.
    if (!pending_ && last_ == *json)
        return; // the page already shows it
    pending_ = std::move(*json);
    pendingSequence_ = nextSequence_++;
    if (hasLoadedDocument_)
        flushPendingPayload();
    else if (!isLoadingDocument_)
        startLoad();
}

void TickerOverlay::startLoad()
{
    isLoadingDocument_ = true;
    view_.loadTickerPage();
}

void TickerOverlay::flushPendingPayload()
{
    if (!pending_)
        return;
    std::string payload = std::move(*pending_);
    pending_.reset();
    const std::uint64_t sequence = pendingSequence_;
    const std::uint64_t showing = showing_;
    const std::weak_ptr<TickerOverlay*> weak = self_;
    // Built before the call because the capture moves payload away, and C++ does not fix the order
    // in which arguments are evaluated.
    const QString script = tickerApplyScript(payload);
    view_.evaluate(script, [weak, payload = std::move(payload), sequence, showing](const QVariant& result) {
        if (const auto self = weak.lock())
            (*self)->handleApplyResult(payload, sequence, showing, tickerScriptStatus(result));
    });
}

void TickerOverlay::handleApplyResult(const std::string& payload, std::uint64_t sequence, std::uint64_t showing,
                                      TickerScriptStatus status)
{
    if (showing != showing_)
        return; // hidden since: the page was stopped after this apply
    if (status == TickerScriptStatus::ok) {
        reloadedAfterFailure_ = false;
        // Answers may come out of order: one for payload 5 arriving after 6 was accepted leaves
        // last_ at 6.
        if (sequence > lastSequence_) {
            last_ = payload;
            lastSequence_ = sequence;
        }
        if (pending_ && hasLoadedDocument_)
            flushPendingPayload();
        return;
    }
    platform::log::error(platform::log::withProductPrefix(
        status == TickerScriptStatus::missing ? "Ticker page did not take the bands: it has no ticker script"
                                              : "Ticker page did not take the bands: the script failed"));
    hasLoadedDocument_ = false;
    last_.reset();
    // With 7 waiting, a failed 5 is dropped; with nothing waiting, it goes back under its own
    // number. Being in pending_ also gets an unchanged text past the early return in show().
    if (!pending_ || pendingSequence_ < sequence) {
        pending_ = payload;
        pendingSequence_ = sequence;
    }
    if (!isLoadingDocument_ && !reloadedAfterFailure_) {
        reloadedAfterFailure_ = true;
        startLoad();
    }
}

void TickerOverlay::pageLoadFinished()
{
    hasLoadedDocument_ = true;
    isLoadingDocument_ = false;
    // Sends nothing if hide() emptied pending_ during the load and no new payload followed.
    flushPendingPayload();
}

void TickerOverlay::pageLoadFailed()
{
    hasLoadedDocument_ = false;
    isLoadingDocument_ = false;
    last_.reset();
}

void TickerOverlay::contentProcessTerminated()
{
    hasLoadedDocument_ = false;
    isLoadingDocument_ = false;
    last_.reset();
    if (pending_)
        startLoad();
}

} // namespace halcyonite
