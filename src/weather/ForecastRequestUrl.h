#pragma once
// The address of one current-conditions request:
//   <base>/v1/forecast?latitude=…&longitude=…&current=<ten names>&timezone=auto
// The base (scheme, host, port, maybe a path) is a setting read as every
// service's base URL is (platform::ServiceBaseUrl); the path "/v1/forecast"
// and the query are appended to it. Coordinates are written as the shortest plain decimal that reads
// back as the same double, a whole number keeping ".0" (48.0, 0.00001),
// never in exponent form.

#include <QString>
#include <QUrl>

#include <optional>

namespace halcyonite {

inline constexpr const char* forecastBaseUrlDefault = "https://api.open-meteo.com";
inline constexpr const char* forecastPath = "/v1/forecast";
inline constexpr const char* forecastCurrentVariables =
    "temperature_2m,relative_humidity_2m,precipitation,rain,snowfall,cloud_cover,wind_speed_10m,"
    "wind_direction_10m,weather_code,is_day";

// Nothing for a value that is not finite.
std::optional<QString> coordinateText(double degrees);

// The position as it is sent: rounded to two decimals (halves away from
// zero). 0.01 degree is at most 1.1 km, about the accuracy the position is
// asked for with (a kilometre) and the spacing of the finest forecast grids
// (1-2 km, coarser ones 9-11 km): the forecast is the same, and the service
// learns no more of where the user is than it needs.
double forecastCoordinate(double degrees);

// The coordinates go in as forecastCoordinate() rounds them. Nothing when
// ServiceBaseUrl::check refuses the base (not an https address with a host,
// or one with a query or fragment), or when a coordinate is not finite: such
// a request is never sent.
std::optional<QUrl> forecastRequestUrl(const QString& base, double latitude, double longitude);

} // namespace halcyonite
