#pragma once
// The forecast service's reply: a JSON object whose "current" member holds
// the ten current values. Read with the strict JSON reader:
//   - "current" and its members temperature_2m, relative_humidity_2m,
//     precipitation, cloud_cover, wind_speed_10m, wind_direction_10m,
//     weather_code and is_day are required; rain and snowfall may be missing
//     or null (then 0);
//   - the eight measures are numbers; weather_code and is_day are integers
//     within 64 bits (an integral real such as 61.0 counts);
//   - other members are ignored.
// An error names the member ("current.weather_code: …") or the place in a
// malformed text ("line 1, column 9: …").

#include "settings/JsonError.h"
#include "weather/CurrentWeatherConditions.h"

#include <string_view>

namespace halcyonite {

JsonResult<CurrentWeatherConditions> decodeForecastReply(std::string_view body);

} // namespace halcyonite
