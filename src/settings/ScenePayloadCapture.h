#pragma once
// Capture: the configuration of one theme as a scene payload. Reads the five
// shared controls and the theme's own keys through the key table, each value
// as it is (no clamping, no validation), and nothing of any other theme.

#include "settings/Theme.h"
#include "settings/PayloadKey.h"
#include "settings/ScenePayload.h"
#include "settings/SettingsValues.h"

#include <optional>

namespace halcyonite {

ScenePayload captureScenePayload(const SettingsValues& values, Theme theme);

// The value a payload holds for a key, looked up in the key's own map only: a
// value filed under another map is no value for this key.
std::optional<PayloadValue> payloadValue(const ScenePayload& payload, const PayloadKey& key);

// Files a value in the map its kind belongs to.
void putPayloadValue(ScenePayload& payload, const PayloadKey& key, const PayloadValue& value);

} // namespace halcyonite
