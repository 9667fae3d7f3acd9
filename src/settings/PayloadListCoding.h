#pragma once
// The three lists a scene carries as JSON text ("tickerBands",
// "helixInstances", "gardenInstances") and the colour lists read back from a
// scene.
//
// Writing: compact JSON of the whole list; an empty list is written as one
// default element so that a scene always restores at least one; "" when the
// list cannot be encoded (a value that is not finite).
// Reading: never empty. An absent or empty text, a text that is not a JSON
// array of the element, an element that does not decode (the whole text is
// then refused) or an empty array all give the theme's default list.

#include "settings/ColorComponents.h"
#include "settings/GardenParameters.h"
#include "settings/HelixParameters.h"
#include "settings/TickerParameters.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace halcyonite {

QString encodeTickerBands(const std::vector<TickerBand>& bands);
QString encodeHelixInstances(const std::vector<HelixInstance>& instances);
QString encodeGardenInstances(const std::vector<GardenInstance>& instances);

std::vector<TickerBand> decodeTickerBands(const std::optional<QString>& text);
std::vector<HelixInstance> decodeHelixInstances(const std::optional<QString>& text);
std::vector<GardenInstance> decodeGardenInstances(const std::optional<QString>& text);

// Red, green and blue from the first three entries; none with fewer.
// Further entries, an opacity among them, are ignored.
std::optional<RGBColor> vectorFromComponents(std::span<const float> components);

} // namespace halcyonite
