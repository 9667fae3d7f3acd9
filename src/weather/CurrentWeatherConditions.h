#pragma once
// The current conditions at one place, as the forecast service reports them
// in its default units. Rain and snowfall are 0 when the service gave none.

#include <cstdint>

namespace halcyonite {

struct CurrentWeatherConditions {
    double temperature2M = 0;      // degrees Celsius
    double relativeHumidity2M = 0; // percent
    double precipitation = 0;      // mm over the last hour
    double rain = 0;               // mm
    double snowfall = 0;           // cm
    double cloudCover = 0;         // percent
    double windSpeed10M = 0;       // km/h
    double windDirection10M = 0;   // degrees
    std::int64_t weatherCode = 0;  // WMO weather interpretation code
    std::int64_t isDay = 0;        // 1 by day, 0 by night

    friend bool operator==(const CurrentWeatherConditions&, const CurrentWeatherConditions&) = default;
};

} // namespace halcyonite
