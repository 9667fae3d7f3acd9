#pragma once
// Decides when the watering-can preview's web view loads a page: one
// loader per web view remembers the body colour text ("#rrggbb") of the
// page it last loaded; a colour that gives the same text keeps the running
// page. The first page always loads.

#include "settings/ColorComponents.h"

#include <QString>

#include <optional>
#include <string>

namespace halcyonite::ui {

class GardenWateringCanPreviewLoader {
public:
    // The page for the can colour, or none when the web view shows it already.
    std::optional<QString> pageToLoad(RGBColor canColor);

    const std::string& lastBodyHex() const { return lastBodyHex_; }

private:
    std::string lastBodyHex_;
};

} // namespace halcyonite::ui
