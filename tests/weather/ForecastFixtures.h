#pragma once
// What the forecast tests' loopback server (support/LoopbackHttpsServer)
// answers: the request path with any coordinates, and a reply.

#include <QByteArray>
#include <QString>

namespace halcyonite::testing {

// Every current-conditions request, whatever its query.
inline QString forecastRoute()
{
    return QStringLiteral("/v1/forecast?*");
}

// A forecast reply whose "current" object holds `current` (JSON members
// text, e.g. "\"rain\":null,..."); by default every member, raining.
inline QByteArray forecastReply(const QByteArray& current =
                                    "\"temperature_2m\":12.5,\"relative_humidity_2m\":81,\"precipitation\":1.2,"
                                    "\"rain\":1.1,\"snowfall\":0.0,\"cloud_cover\":90,\"wind_speed_10m\":14.4,"
                                    "\"wind_direction_10m\":225,\"weather_code\":61,\"is_day\":1")
{
    return "{\"latitude\":48.86,\"longitude\":2.35,\"current_units\":{\"temperature_2m\":\"\xC2\xB0" "C\"},"
           "\"current\":{\"time\":\"2026-12-14T15:00\",\"interval\":900," + current + "}}";
}

} // namespace halcyonite::testing
