#pragma once
// The watering-can page: a tilted can with a face pouring three streams of
// water whose dashes flow, as one inline SVG drawing in a transparent page.
//
// Two forms of one drawing:
//   document / documentFor  the settings window's preview; the colours are
//                           written into the page, which is rebuilt when the
//                           body colour changes
//   overlayDocument         the desktop garden's can; fixed text whose colours
//                           and water flow are CSS variables on the root
//                           element (--can-body, --can-lid,
//                           --water-flow-play-state), set by script
// The colours are "#rrggbb" texts (lower case). The lid is the body lightened:
// each component c becomes min(c × 0.88 + 0.12, 1).

#include "settings/ColorComponents.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace halcyonite {

class WateringCanHTML {
public:
    struct CanColors {
        std::string bodyHex;
        std::string lidHex;
        friend bool operator==(const CanColors&, const CanColors&) = default;
    };

    // A colour with a component that is not a number is drawn white.
    static CanColors canColors(RGBColor colour);
    // "#rrggbb" from components 0…1, rounded, halves away from zero.
    static std::string hexColorString(RGBColor colour);

    // The preview page for two colours. The texts go into the page, so
    // anything but "#" and six hexadecimal digits is refused.
    static std::optional<QString> document(std::string_view bodyHex, std::string_view lidHex);
    // The preview page of a chosen colour; never fails.
    static QString documentFor(RGBColor colour);

    // The desktop overlay's page, starting pink (#f29b9b, lid #f8a3a3) with
    // the water flowing.
    static QString overlayDocument();

    static bool isHexColor(std::string_view text);
};

} // namespace halcyonite
