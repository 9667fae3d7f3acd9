// Reading the forecast service's reply strictly: the ten members, rain and
// snowfall optional, integral codes, other members ignored, and the reader's
// own message for everything else.

#include "weather/ForecastReply.h"
#include "weather/ForecastFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace halcyonite {
namespace {

using testing::forecastReply;

// Runs reply bodies through decodeForecastReply and checks either the decoded conditions or the
// text of the error. The accepted bodies come from forecastReply(), whole or with another member
// list inside "current". Most refused bodies start as that same full reply with one piece of text
// replaced or cut off, so the spot changed is the only cause of the refusal. This adapter passes
// pointer and size on as a view, without copying the bytes.
JsonResult<CurrentWeatherConditions> read(const QByteArray& body)
{
    return decodeForecastReply(std::string_view(body.constData(), std::size_t(body.size())));
}

TEST(ForecastReply, readsTheTenValuesAndIgnoresTheRest)
{
    const auto conditions = read(forecastReply());
    ASSERT_TRUE(conditions) << conditions.error().describe();
    CurrentWeatherConditions expected;
    expected.temperature2M = 12.5;
    expected.relativeHumidity2M = 81;
    expected.precipitation = 1.2;
    expected.rain = 1.1;
    expected.snowfall = 0;
    expected.cloudCover = 90;
    expected.windSpeed10M = 14.4;
    expected.windDirection10M = 225;
    expected.weatherCode = 61;
    expected.isDay = 1;
    // The ten values in the fixture all differ, so two members read into each other's fields would
    // fail this comparison.
    EXPECT_EQ(*conditions, expected);
}

TEST(ForecastReply, missingOrNullRainAndSnowfallAreZero)
{
    // The first body leaves rain and snowfall out, the second has them as null; both must decode
    // alike.
    const char* cases[] = {
        R"("temperature_2m":1,"relative_humidity_2m":2,"precipitation":3,"cloud_cover":4,"wind_speed_10m":5,"wind_direction_10m":6,"weather_code":7,"is_day":0)",
        R"("temperature_2m":1,"relative_humidity_2m":2,"precipitation":3,"rain":null,"snowfall":null,"cloud_cover":4,"wind_speed_10m":5,"wind_direction_10m":6,"weather_code":7,"is_day":0)",
    };
    for (const char* current : cases) {
        const auto conditions = read(forecastReply(current));
        ASSERT_TRUE(conditions) << conditions.error().describe();
        EXPECT_EQ(conditions->rain, 0);
        EXPECT_EQ(conditions->snowfall, 0);
        // Precipitation is the member just before the gap, so this shows that its own value is
        // still read.
        EXPECT_EQ(conditions->precipitation, 3);
    }
}

TEST(ForecastReply, integralRealsCountAsCodes)
{
    const auto conditions = read(forecastReply(
        R"("temperature_2m":1,"relative_humidity_2m":2,"precipitation":3,"cloud_cover":4,"wind_speed_10m":5,"wind_direction_10m":6,"weather_code":95.0,"is_day":1)"));
    ASSERT_TRUE(conditions) << conditions.error().describe();
    // 95.0 is written as a real but has no fraction, so it is accepted as 95; 61.5 is refused in
    // the next test.
    EXPECT_EQ(conditions->weatherCode, 95);
}

TEST(ForecastReply, whatCannotBeReadSaysWhy)
{
    const QByteArray full = forecastReply();
    struct Case {
        QByteArray body;
        std::string message;
    };
    QByteArray noCode = full;
    // The leading comma goes too. Were it left, the text would not be JSON and the error would
    // give a position instead of the missing member.
    noCode.replace(",\"weather_code\":61", "");
    QByteArray textTemperature = full;
    textTemperature.replace("\"temperature_2m\":12.5", "\"temperature_2m\":\"12.5\"");
    QByteArray nullHumidity = full;
    nullHumidity.replace("\"relative_humidity_2m\":81", "\"relative_humidity_2m\":null");
    QByteArray fractionalCode = full;
    fractionalCode.replace("\"weather_code\":61", "\"weather_code\":61.5");
    QByteArray hugeCode = full;
    // This is 2^63, one more than a signed 64-bit integer can hold: a whole number refused for its
    // range, with the same message as 61.5.
    hugeCode.replace("\"weather_code\":61", "\"weather_code\":9223372036854775808");
    // Drops the last digit and both closing braces, so the text ends right after "is_day": with no
    // value.
    QByteArray truncated = full.left(full.size() - 3);
    const Case cases[] = {
        {noCode, "current: missing member \"weather_code\""},
        {textTemperature, "current.temperature_2m: expected a number, found a string"},
        {nullHumidity, "current.relative_humidity_2m: expected a number, found null"},
        {fractionalCode, "current.weather_code: number is not an integer in the range of its field"},
        {hugeCode, "current.weather_code: number is not an integer in the range of its field"},
        {"{\"latitude\":1}", "missing member \"current\""},
        {"{\"current\":[]}", "current: expected an object, found an array"},
        {"<html>Bad gateway</html>", ""},
        {truncated, ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto result = read(c.body);
        ASSERT_FALSE(result) << c.body.toStdString();
        if (!c.message.empty())
            EXPECT_EQ(result.error().describe(), c.message);
        else
            EXPECT_NE(result.error().describe().find("line 1, column"), std::string::npos) << result.error().describe();
    }
}

} // namespace
} // namespace halcyonite
