#pragma once
// What can still be read of a scene payload that the strict decoder refuses
// (a wrong kind in one member, a member missing): the user's runtime payload
// is worth keeping member by member rather than losing whole.
//
// The text must still be JSON, an object, with a string themeRawValue;
// otherwise nothing is salvaged. Each of the four maps that is an object
// gives every entry of the right kind (a wrong-typed entry is skipped, its
// neighbours kept); a map that is missing or not an object gives nothing.

#include "settings/ScenePayload.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {

struct SalvagedScenePayload {
    ScenePayload payload;
    // What was left out, as paths: "numbers.speed", "colors".
    std::vector<std::string> skipped;
};

std::optional<SalvagedScenePayload> salvageScenePayload(std::string_view json);

} // namespace halcyonite
