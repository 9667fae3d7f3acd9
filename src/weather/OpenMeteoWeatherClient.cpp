#include "weather/OpenMeteoWeatherClient.h"

#include "weather/ForecastFetch.h"

#include "platform/ServiceBaseUrl.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace halcyonite {

OpenMeteoWeatherClient::OpenMeteoWeatherClient(QNetworkAccessManager& network, Options options, QObject* parent)
    : QObject(parent), network_(network), options_(std::move(options))
{}

// The fetches are children: destroying the client aborts them undelivered.
OpenMeteoWeatherClient::~OpenMeteoWeatherClient()
{
    for (auto* fetch : findChildren<ForecastFetch*>(Qt::FindDirectChildrenOnly))
        fetch->cancel();
}

QPointer<ForecastFetch> OpenMeteoWeatherClient::fetchCurrentWeather(double latitude, double longitude, Callback done)
{
    // A base we do not send to is said as such: the request was never made,
    // so it is no reply of the service's, bad or good.
    if (const auto base = platform::ServiceBaseUrl::check(options_.baseUrl); !base)
        return ForecastFetch::failed(ForecastError::refused(QString::fromStdString(base.error())), std::move(done),
                                     this);
    const auto url = forecastRequestUrl(options_.baseUrl, latitude, longitude);
    if (!url)
        return ForecastFetch::failed(ForecastError::invalidResponse(), std::move(done), this);

    QNetworkRequest request(*url);
    // The query holds the user's position: a redirect may move the request
    // within the service's own origin, never to another host, port or
    // scheme. One that tries ends as its status, an invalid response.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (options_.trustedCertificates) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(*options_.trustedCertificates);
        request.setSslConfiguration(tls);
    }
    return new ForecastFetch(network_.get(request), options_, std::move(done), this);
}

} // namespace halcyonite
