/*
 * Decodes a reply in two stages: the text becomes a JSON document, then the "current" object is
 * read field by field into a conditions value. A failure at either stage comes back as an error
 * value, and no partly filled conditions leave this code.
 */
#include "weather/ForecastReply.h"

#include "settings/JsonObjectReader.h"
#include "settings/JsonReader.h"

namespace halcyonite {

namespace {

std::optional<JsonError> readCurrent(const JsonValue& value, CurrentWeatherConditions& out)
{
    JsonObjectReader reader(value);
    CurrentWeatherConditions c;
    reader.require("temperature_2m", c.temperature2M)
        .require("relative_humidity_2m", c.relativeHumidity2M)
        .require("precipitation", c.precipitation)
        .optional("rain", c.rain)
        .optional("snowfall", c.snowfall)
        .require("cloud_cover", c.cloudCover)
        .require("wind_speed_10m", c.windSpeed10M)
        .require("wind_direction_10m", c.windDirection10M)
        .require("weather_code", c.weatherCode)
        .require("is_day", c.isDay);
    if (reader.error())
        return *reader.error();
    // Copied only after the error check, so a failed read leaves out as the caller passed it.
    out = c;
    return std::nullopt;
}

} // namespace

JsonResult<CurrentWeatherConditions> decodeForecastReply(std::string_view body)
{
    auto document = JsonReader::read(body);
    if (!document)
        return document.error();
    JsonObjectReader reader(*document);
    const JsonValue* current = reader.member("current");
    // Has to come before *current below: the pointer is used only when the reader recorded no
    // error.
    if (reader.error())
        return *reader.error();
    CurrentWeatherConditions conditions;
    if (auto error = readCurrent(*current, conditions))
        return std::move(*error).within("current");
    return conditions;
}

} // namespace halcyonite
