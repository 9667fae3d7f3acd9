// The request address: "/v1/forecast" and a fixed query after the base,
// coordinates as the shortest plain decimal that reads back as the same
// double, https only.

#include "weather/ForecastRequestUrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <limits>

namespace halcyonite {
namespace {

TEST(ForecastRequestUrl, coordinatesAreShortestPlainDecimals)
{
    const std::pair<double, const char*> cases[] = {
        {48.8566, "48.8566"}, {2.3522, "2.3522"}, {-0.1278, "-0.1278"}, {48.0, "48.0"},
        {0.0, "0.0"},         {1e-5, "0.00001"},  {-180.0, "-180.0"},   {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "0.0000001"},
    };
    for (const auto& [degrees, text] : cases) {
        const auto written = coordinateText(degrees);
        ASSERT_TRUE(written) << degrees;
        EXPECT_EQ(written->toStdString(), text);
        EXPECT_EQ(written->toDouble(), degrees) << "reads back as the same double";
    }
}

TEST(ForecastRequestUrl, aCoordinateThatIsNotFiniteMakesNoAddress)
{
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(coordinateText(bad));
        EXPECT_FALSE(forecastRequestUrl(QStringLiteral("https://api.open-meteo.com"), bad, 2.0));
        EXPECT_FALSE(forecastRequestUrl(QStringLiteral("https://api.open-meteo.com"), 2.0, -bad));
    }
}

TEST(ForecastRequestUrl, theDefaultAddress)
{
    const auto url = forecastRequestUrl(QString::fromLatin1(forecastBaseUrlDefault), 48.8566, 2.3522);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(QUrl::FullyEncoded).toStdString(),
              "https://api.open-meteo.com/v1/forecast?latitude=48.86&longitude=2.35"
              "&current=temperature_2m,relative_humidity_2m,precipitation,rain,snowfall,cloud_cover,"
              "wind_speed_10m,wind_direction_10m,weather_code,is_day&timezone=auto");
}

// The position is sent to two decimals (0.01 degree, at most 1.1 km): as
// fine as the position is asked for and the forecast grids go, no finer.
TEST(ForecastRequestUrl, thePositionIsSentRoundedToTwoDecimals)
{
    const std::tuple<double, double, const char*> cases[] = {
        {48.8566, 2.3522, "latitude=48.86&longitude=2.35"},    {-33.8685, 151.2093, "latitude=-33.87&longitude=151.21"},
        {51.50722, -0.1275, "latitude=51.51&longitude=-0.13"}, {0.004, -0.004, "latitude=0.0&longitude=0.0"},
        {89.999, -179.996, "latitude=90.0&longitude=-180.0"},  {48.0, 7.5, "latitude=48.0&longitude=7.5"},
    };
    for (const auto& [latitude, longitude, coordinates] : cases) {
        const auto url = forecastRequestUrl(QStringLiteral("https://example.test"), latitude, longitude);
        ASSERT_TRUE(url);
        EXPECT_TRUE(url->query().startsWith(QString::fromLatin1(coordinates) + QLatin1Char('&')))
            << url->query().toStdString();
    }
}

TEST(ForecastRequestUrl, onlyHttpsBasesWithAHost)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://127.0.0.1:8443", true},
        {"https://example.test/", true},
        {"HTTPS://example.test", true},
        {"http://api.open-meteo.com", false},
        {"ftp://example.test", false},
        {"file:///tmp/x", false},
        {"https://", false},
        {"not a url", false},
        {"", false},
        {"https:///v1", false},
        {"https://example.test/?x=1", false},
        {"https://example.test#f", false},
    };
    for (const auto& [base, ok] : cases)
        EXPECT_EQ(forecastRequestUrl(QString::fromLatin1(base), 1.0, 2.0).has_value(), ok) << base;
}

// The base is read as every service's base URL is: a path in it is kept,
// with "/v1/forecast" after it, and trailing slashes do not double.
TEST(ForecastRequestUrl, thePathFollowsTheBase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.test", "/v1/forecast"},
        {"https://example.test//", "/v1/forecast"},
        {"https://example.test/weather/", "/weather/v1/forecast"},
    };
    for (const auto& [base, path] : cases) {
        const auto url = forecastRequestUrl(QString::fromLatin1(base), 1.0, 2.0);
        ASSERT_TRUE(url) << base;
        EXPECT_EQ(url->path().toStdString(), path) << base;
        EXPECT_TRUE(url->query().startsWith(QStringLiteral("latitude=1.0&longitude=2.0&")));
        EXPECT_FALSE(url->hasFragment());
    }
}

} // namespace
} // namespace halcyonite
