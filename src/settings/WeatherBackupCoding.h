#pragma once
// The weather parameters saved when live sync took over, as they are kept in
// the user defaults under "weather_params_before_live_sync_v1": a scene
// payload of the weather theme's keys alone, so the stored form is the one
// scenes already use and grows with the key table. Kept from switch-on to
// switch-off, so a restart with live sync on still knows the user's own
// parameters.

#include "settings/JsonError.h"
#include "settings/WeatherParameters.h"

#include <optional>
#include <string>
#include <string_view>

namespace halcyonite {

inline constexpr std::string_view weatherParamsBeforeLiveSyncKey = "weather_params_before_live_sync_v1";

JsonResult<std::string> encodeWeatherBackup(const WeatherParameters& weather);
// Nothing for text that is not such a payload; keys it lacks keep their
// defaults. liveSyncEnabled is always false.
std::optional<WeatherParameters> decodeWeatherBackup(std::string_view json);

} // namespace halcyonite
