#pragma once
// The scripts the garden overlay runs in its pages, and how their answers are
// read. Each answers "ok" when it ran to the end, so a page that threw (or is
// gone) is seen as a failure and the state is sent again later.
//
//   plant pages   the play state of the leaves' and mouths' animations
//   can page      the water's play state and the two colour variables
//
// Values reach the page as JSON data, never as pasted code.

#include <QString>
#include <QVariant>

#include <string_view>

namespace halcyonite {

struct GardenOverlayScripts {
    // "running" or "paused" on every element of the classes plant-leaves and mouth.
    static QString animationState(bool running);
    // --water-flow-play-state on the root element.
    static QString waterFlow(bool paused);
    // --can-body and --can-lid on the root element.
    static QString canColors(std::string_view bodyHex, std::string_view lidHex);

    static bool succeeded(const QVariant& result);
};

} // namespace halcyonite
