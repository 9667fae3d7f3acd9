#include "weather/LiveWeatherStatusText.h"

#include "weather/WeatherConditionMapping.h"

#include <array>
#include <charconv>
#include <cmath>

namespace halcyonite {

namespace {

const QString failedPrefix = QStringLiteral("Live weather update failed: ");

} // namespace

QString wholeDegreesText(double celsius)
{
    if (!std::isfinite(celsius)) // the strict reply reader lets none through
        return QStringLiteral("?");
    double whole = std::round(celsius); // halves away from zero
    if (whole == 0)
        whole = 0; // -0 prints as "0"
    // Fixed notation with no decimals prints a whole double exactly, however
    // large (at most 309 digits), and never follows the process locale.
    std::array<char, 400> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), whole, std::chars_format::fixed, 0);
    return QString::fromLatin1(text.data(), int(written.ptr - text.data()));
}

QString syncedStatusText(const CurrentWeatherConditions& conditions)
{
    return QStringLiteral("Synced: ") + weatherConditionName(conditions.weatherCode) + QStringLiteral(" \u2022 ")
        + wholeDegreesText(conditions.temperature2M) + QStringLiteral("C");
}

QString failedStatusText(const QString& description)
{
    return failedPrefix + description;
}

bool isFailedStatusText(const QString& text)
{
    return text.startsWith(failedPrefix);
}

} // namespace halcyonite
