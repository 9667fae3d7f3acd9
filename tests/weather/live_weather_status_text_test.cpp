// The status line of a successful refresh: the condition's name and the
// temperature as a whole number, halves away from zero, no sign on zero.

#include "weather/LiveWeatherStatusText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace halcyonite {
namespace {

TEST(LiveWeatherStatusText, syncedText)
{
    CurrentWeatherConditions c;
    c.temperature2M = 12.5;
    c.weatherCode = 61;
    EXPECT_EQ(syncedStatusText(c), QStringLiteral("Synced: Rain \u2022 13C"));
}

TEST(LiveWeatherStatusText, wholeDegrees)
{
    const std::pair<double, std::string> table[] = {
        {-0.4, "0"},
        {-0.5, "-1"},
        {0.5, "1"},
        {21.49, "21"},
        {-0.0, "0"},
        {-12.5, "-13"},
        // The exact value of the double nearest to 1e300.
        {1e300,
         "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864"
         "0437044438328838781769425232353604305756447921847867069828483872009265758037378302337947880900593689"
         "53234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
        {-9.3e18, "-9300000000000000000"},
    };
    for (const auto& [celsius, text] : table)
        EXPECT_EQ(wholeDegreesText(celsius).toStdString(), text) << celsius;
}

TEST(LiveWeatherStatusText, aDecimalCommaLocaleChangesNothing)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(wholeDegreesText(-3.5), QStringLiteral("-4"));
    EXPECT_EQ(wholeDegreesText(1234567.0), QStringLiteral("1234567"));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(LiveWeatherStatusText, failedText)
{
    EXPECT_EQ(failedStatusText(QStringLiteral("Location request timed out.")),
              QStringLiteral("Live weather update failed: Location request timed out."));
}

} // namespace
} // namespace halcyonite
