/*
 * Stores weather parameters as a scene payload and reads them back, using the weather theme's key
 * list in both directions.
 */
#include "settings/WeatherBackupCoding.h"

#include "settings/PayloadKeyTable.h"
#include "settings/ScenePayload.h"
#include "settings/ScenePayloadApply.h"
#include "settings/ScenePayloadCapture.h"

namespace halcyonite {

JsonResult<std::string> encodeWeatherBackup(const WeatherParameters& weather)
{
    SettingsValues values;
    // Only weather is filled in; the other settings keep their defaults.
    values.weather = weather;
    ScenePayload payload;
    payload.themeRawValue = std::string(rawValue(Theme::weather));
    for (const PayloadKey& key : themePayloadKeys(Theme::weather))
        putPayloadValue(payload, key, key.read(values));
    return encodeScenePayload(payload);
}

std::optional<WeatherParameters> decodeWeatherBackup(std::string_view json)
{
    const auto payload = decodeScenePayload(json);
    // A payload that decodes but belongs to another theme is refused.
    if (!payload || payload->themeRawValue != rawValue(Theme::weather))
        return std::nullopt;
    SettingsValuesWriter writer;
    applyPayloadKeys(themePayloadKeys(Theme::weather), *payload, writer);
    WeatherParameters weather = writer.values().weather;
    // Cleared after the keys are applied, so no stored value can switch it on.
    weather.liveSyncEnabled = false;
    return weather;
}

} // namespace halcyonite
