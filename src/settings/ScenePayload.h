#pragma once
// One theme's tunable configuration as text-keyed maps: what a saved scene
// holds and what the runtime payload in the user defaults holds as JSON.
//
// The JSON form is one object with exactly these members, in this order:
//   {"themeRawValue":"contour","numbers":{…},"bools":{…},"strings":{…},"colors":{…}}
// The four maps are always written, also when empty, keys in sorted order.
// Decoding requires all five members with the right kinds (map values too);
// a missing member or a wrong kind is an error, none has a default. Unknown
// members are ignored, and any text is accepted as themeRawValue. A number
// that is not finite cannot be encoded: encoding fails rather than writing
// something the reader would refuse.

#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {

struct ScenePayload {
    // Sorted by key, so the same payload always writes the same text; lookups
    // take a string_view.
    template <typename T>
    using Map = std::map<std::string, T, std::less<>>;

    std::string themeRawValue;
    Map<float> numbers;
    Map<bool> bools;
    Map<std::string> strings;
    Map<std::vector<float>> colors;
};

JsonValue toJson(const ScenePayload& payload);
std::optional<JsonError> fromJson(const JsonValue& value, ScenePayload& out);

// Compact UTF-8 JSON; fails on a non-finite number, naming it
// ("numbers.speed: NaN cannot be written as JSON").
JsonResult<std::string> encodeScenePayload(const ScenePayload& payload);
JsonResult<ScenePayload> decodeScenePayload(std::string_view json);

} // namespace halcyonite
