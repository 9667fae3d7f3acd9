#include "weather/OpenMeteoWeatherClient.h"

#include "weather/ForecastFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace halcyonite {

OpenMeteoWeatherClient::OpenMeteoWeatherClient(QNetworkAccessManager& network, Options options, QObject* parent)
    : QObject(parent), network_(network), options_(std::move(options))
{
}

// The fetches are children: destroying the client aborts them undelivered.
OpenMeteoWeatherClient::~OpenMeteoWeatherClient()
{
    for (auto* fetch : findChildren<ForecastFetch*>(Qt::FindDirectChildrenOnly))
        fetch->cancel();
}

QPointer<ForecastFetch> OpenMeteoWeatherClient::fetchCurrentWeather(double latitude, double longitude, Callback done)
{
    const auto url = forecastRequestUrl(options_.baseUrl, latitude, longitude);
    if (!url)
        return ForecastFetch::failed(ForecastError::invalidResponse(), std::move(done), this);

    QNetworkRequest request(*url);
    if (options_.trustedCertificates) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(*options_.trustedCertificates);
        request.setSslConfiguration(tls);
    }
    return new ForecastFetch(network_.get(request), options_, std::move(done), this);
}

} // namespace halcyonite
