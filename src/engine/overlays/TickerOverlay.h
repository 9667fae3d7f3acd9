#pragma once
// The ticker on one display: decides when its web view loads the ticker
// page, which payload the page is sent, and when it is stopped.
//
//   not loaded ──(shown with a payload)──▶ loading ──(load finished)──▶ loaded
//        ▲                                    │                          │
//        └──── load failed / page crashed ────┴──── apply failed ────────┘
//
// sync() is the display manager's call for this display (main thread): shown
// exactly in the ticker theme while the wallpaper is enabled. A shown ticker
// sends the payload built from the ticker (TickerPayload.h) unless the page
// already shows that very text. A payload arriving while the page loads
// replaces the one waiting, so only the newest is sent when the load ends.
// Hiding stops the page (it stays loaded) and forgets what it showed, so the
// next show always sends a fresh apply.
//
// Every apply answers with a status (TickerOverlayScript.h). A failed apply
// (no script object, a throw, a failed evaluation) marks the page not loaded
// and reloads it once with the payload kept waiting; if the apply after that
// reload fails too, the overlay waits for the next sync instead of reloading
// in a loop. Answers that arrive after the ticker was hidden are void, so a
// stopped page is never taken for one showing bands, and a failed older
// payload never displaces a newer one that is waiting.

#include "engine/overlays/TickerOverlayScript.h"
#include "engine/overlays/TickerOverlayView.h"
#include "settings/Theme.h"
#include "settings/TickerParameters.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace halcyonite {

class TickerOverlay {
public:
    explicit TickerOverlay(TickerOverlayView& view);
    ~TickerOverlay();
    TickerOverlay(const TickerOverlay&) = delete;
    TickerOverlay& operator=(const TickerOverlay&) = delete;

    // backingScale: of the display's window (or the main screen when the
    // window is on none); below 1 counts as 1.
    void sync(Theme theme, const TickerParameters& ticker, bool isEnabled, bool reduceMotion, double backingScale);

    // The view's navigation events.
    void pageLoadFinished();
    void pageLoadFailed();
    void contentProcessTerminated();

    bool hasLoadedDocument() const { return hasLoadedDocument_; }
    bool isLoadingDocument() const { return isLoadingDocument_; }
    // The payload waiting to be sent, and the one the page last accepted.
    const std::optional<std::string>& pendingPayload() const { return pending_; }
    const std::optional<std::string>& lastPayload() const { return last_; }

private:
    void hide();
    void show(const TickerParameters& ticker, bool reduceMotion, double backingScale);
    void startLoad();
    void flushPendingPayload();
    void handleApplyResult(const std::string& payload, std::uint64_t sequence, std::uint64_t showing,
                           TickerScriptStatus status);

    TickerOverlayView& view_;
    bool hasLoadedDocument_ = false;
    bool isLoadingDocument_ = false;
    std::optional<std::string> pending_;
    std::optional<std::string> last_;
    // Order of the payloads handed to the page, and of the one it last accepted.
    std::uint64_t pendingSequence_ = 0;
    std::uint64_t lastSequence_ = 0;
    std::uint64_t nextSequence_ = 1;
    // Counts hides: answers to applies sent before the latest hide are void.
    std::uint64_t showing_ = 0;
    // Set by the reload a failed apply starts, cleared by the next success.
    bool reloadedAfterFailure_ = false;
    // Answers hold the overlay weakly through this.
    std::shared_ptr<TickerOverlay*> self_;
};

} // namespace halcyonite
