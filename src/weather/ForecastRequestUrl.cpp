#include "weather/ForecastRequestUrl.h"

#include "platform/ServiceBaseUrl.h"

#include <array>
#include <charconv>
#include <cmath>

namespace halcyonite {

std::optional<QString> coordinateText(double degrees)
{
    if (!std::isfinite(degrees))
        return std::nullopt;
    // Fixed notation without a precision is the shortest plain decimal that
    // reads back as the same double.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), degrees, std::chars_format::fixed);
    if (result.ec != std::errc())
        return std::nullopt;
    QString text = QString::fromLatin1(buffer.data(), int(result.ptr - buffer.data()));
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

double forecastCoordinate(double degrees)
{
    // + 0.0 turns a rounded -0.0 into 0.0, so "-0.0" is never sent.
    return std::round(degrees * 100.0) / 100.0 + 0.0;
}

std::optional<QUrl> forecastRequestUrl(const QString& base, double latitude, double longitude)
{
    const auto lat = coordinateText(forecastCoordinate(latitude));
    const auto lon = coordinateText(forecastCoordinate(longitude));
    if (!lat || !lon)
        return std::nullopt;
    // Conditions are fetched over TLS only; a base of any other scheme is a
    // misconfiguration, never a reason to send the location in the clear.
    const auto checked = platform::ServiceBaseUrl::check(base);
    if (!checked)
        return std::nullopt;
    QUrl url(*checked + QString::fromLatin1(forecastPath), QUrl::StrictMode);
    url.setQuery(QStringLiteral("latitude=%1&longitude=%2&current=%3&timezone=auto")
                     .arg(*lat, *lon, QString::fromLatin1(forecastCurrentVariables)));
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace halcyonite
