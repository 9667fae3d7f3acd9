#pragma once
// Current conditions to the weather theme's parameters, and the short name of
// a condition. Pure and deterministic: no clock, no randomness, no state.
//
// The arithmetic runs in double; each field is rounded to float once, when it
// is stored. Every effect's tuning is written whether the effect is on or
// off, so switching an effect on later shows values that fit the weather.
// liveSyncEnabled is always false: the caller keeps its own switch.

#include "settings/WeatherParameters.h"
#include "weather/CurrentWeatherConditions.h"

#include <QString>

#include <cstdint>

namespace halcyonite {

WeatherParameters mapConditionsToWeatherParameters(const CurrentWeatherConditions& conditions);

// "Clear", "Partly Cloudy", "Overcast", "Fog", "Drizzle", "Rain", "Snow",
// "Thunderstorm", or "Mixed Conditions" for any other code.
QString weatherConditionName(std::int64_t weatherCode);

} // namespace halcyonite
