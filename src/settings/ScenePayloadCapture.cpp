/*
 * Moves values between the settings and the four maps of a payload. Capture reads the shared keys
 * and then the theme's, filing each value by its kind; payloadValue is the way back, from a key to
 * its value or to nothing.
 */
#include "settings/ScenePayloadCapture.h"

#include "settings/PayloadKeyTable.h"

#include <string>

namespace halcyonite {

namespace {

template <typename T>
const T* lookup(const ScenePayload::Map<T>& map, std::string_view key)
{
    // The null pointer keeps a missing entry apart from a stored false or 0. A found pointer
    // refers into the map and lasts only as long as the entry.
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

void captureGroup(std::span<const PayloadKey> keys, const SettingsValues& values, ScenePayload& payload)
{
    for (const PayloadKey& key : keys)
        putPayloadValue(payload, key, key.read(values));
}

} // namespace

ScenePayload captureScenePayload(const SettingsValues& values, Theme theme)
{
    ScenePayload payload;
    captureGroup(commonPayloadKeys(), values, payload);
    captureGroup(themePayloadKeys(theme), values, payload);
    payload.themeRawValue = std::string(rawValue(theme));
    return payload;
}

std::optional<PayloadValue> payloadValue(const ScenePayload& payload, const PayloadKey& key)
{
    // The explicit variant index names the kind outright, so no implicit conversion can choose
    // another alternative.
    switch (key.map) {
    case PayloadMap::numbers:
        if (const float* v = lookup(payload.numbers, key.key))
            return PayloadValue(std::in_place_index<0>, *v);
        break;
    case PayloadMap::bools:
        if (const bool* v = lookup(payload.bools, key.key))
            return PayloadValue(std::in_place_index<1>, *v);
        break;
    case PayloadMap::strings:
        if (const std::string* v = lookup(payload.strings, key.key))
            return PayloadValue(std::in_place_index<2>, QString::fromStdString(*v));
        break;
    case PayloadMap::colors:
        if (const std::vector<float>* v = lookup(payload.colors, key.key))
            return PayloadValue(std::in_place_index<3>, *v);
        break;
    }
    return std::nullopt;
}

void putPayloadValue(ScenePayload& payload, const PayloadKey& key, const PayloadValue& value)
{
    const std::string name(key.key);
    // The value's own kind picks the map, not key.map. payloadValue searches by key.map, so the
    // two must agree for the value to be found again. An entry already under this name is
    // overwritten.
    switch (mapOf(value)) {
    case PayloadMap::numbers: payload.numbers[name] = std::get<float>(value); break;
    case PayloadMap::bools: payload.bools[name] = std::get<bool>(value); break;
    case PayloadMap::strings: payload.strings[name] = std::get<QString>(value).toStdString(); break;
    case PayloadMap::colors: payload.colors[name] = std::get<std::vector<float>>(value); break;
    }
}

} // namespace halcyonite
