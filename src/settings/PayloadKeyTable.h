#pragma once
// The scene payload's key vocabulary: one table per theme, plus the keys
// every theme carries, each row a PayloadKey. The rows of a group stand in
// the order apply writes them. There are 284 keys: 209 numbers, 33 bools,
// 31 strings and 11 colours; no key is in two maps or two groups.
//
// The key texts are a stored format (the runtime payload, the scene library,
// exported scene files): never rename one.

#include "settings/Theme.h"
#include "settings/PayloadKey.h"

#include <span>
#include <string_view>
#include <vector>

namespace halcyonite {

// masterIntensity, lineBrightness, tint, autoPilotEnabled, autoPilotSpeed.
std::span<const PayloadKey> commonPayloadKeys();

// The keys only a payload of this theme carries.
std::span<const PayloadKey> themePayloadKeys(Theme theme);

// Every key: the common group, then the themes in their declaration order.
const std::vector<const PayloadKey*>& allPayloadKeys();

// The row of a key text (exact, case-sensitive); null for no key.
const PayloadKey* findPayloadKey(std::string_view key);

} // namespace halcyonite
