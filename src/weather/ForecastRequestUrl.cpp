#include "weather/ForecastRequestUrl.h"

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

std::optional<QUrl> forecastRequestUrl(const QString& base, double latitude, double longitude)
{
    const auto lat = coordinateText(latitude);
    const auto lon = coordinateText(longitude);
    if (!lat || !lon)
        return std::nullopt;
    QUrl url(base.trimmed(), QUrl::StrictMode);
    // Conditions are fetched over TLS only; a base of any other scheme is a
    // misconfiguration, never a reason to send the location in the clear.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    url.setPath(QString::fromLatin1(forecastPath));
    url.setQuery(QStringLiteral("latitude=%1&longitude=%2&current=%3&timezone=auto")
                     .arg(*lat, *lon, QString::fromLatin1(forecastCurrentVariables)));
    url.setFragment(QString());
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace halcyonite
