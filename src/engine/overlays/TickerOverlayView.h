#pragma once
// The web view a ticker overlay drives. It reports the end of each page load
// to its overlay (TickerOverlay::pageLoadFinished / pageLoadFailed /
// contentProcessTerminated).

#include "engine/overlays/OverlayWebView.h"

namespace halcyonite {

class TickerOverlayView : public OverlayWebView {
public:
    // Starts loading the ticker page, with no base URL.
    virtual void loadTickerPage() = 0;
};

} // namespace halcyonite
