#pragma once
// Fetches the current conditions at a latitude and longitude from the
// forecast service: one HTTPS GET of ForecastRequestUrl, its reply read by
// decodeForecastReply.
//
// What it guards against
// - a base that is not https (or has no host, ...): refused, and no
//   connection is made;
// - a redirect to another host, port or scheme: not followed, so the
//   position never reaches another server; its status makes it
//   invalidResponse;
// - a status outside 200-299: invalidResponse, the body is not decoded;
// - a body over Options::maxBodyBytes (1 MiB): the transfer is stopped, and
//   it is invalidResponse;
// - a server that never finishes: after Options::timeout (60 s) the request
//   is aborted with "The request timed out.".
// Transport failures report the network's own description.
//
// Each request delivers its result exactly once, from the event loop (never
// inside fetchCurrentWeather), unless it was cancelled first: a cancelled
// request, or one whose client is gone, never delivers. Main thread only.

#include "weather/CurrentWeatherConditions.h"
#include "weather/ForecastError.h"
#include "weather/ForecastRequestUrl.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace halcyonite {

using ForecastResult = std::variant<CurrentWeatherConditions, ForecastError>;

class ForecastFetch;

class OpenMeteoWeatherClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The service's base URL; "/v1/forecast" and the query are appended.
        QString baseUrl = QString::fromLatin1(forecastBaseUrlDefault);
        std::chrono::milliseconds timeout{60000};
        qint64 maxBodyBytes = 1024 * 1024;
        // Tests only: the certificates trusted in place of the system's.
        std::optional<QList<QSslCertificate>> trustedCertificates;
    };
    using Callback = std::function<void(const ForecastResult&)>;

    OpenMeteoWeatherClient(QNetworkAccessManager& network, Options options, QObject* parent = nullptr);
    ~OpenMeteoWeatherClient() override;

    const Options& options() const { return options_; }

    // Starts one request. The returned handle cancels it (ForecastFetch::
    // cancel); it is deleted after it delivers or is cancelled.
    QPointer<ForecastFetch> fetchCurrentWeather(double latitude, double longitude, Callback done);

private:
    QNetworkAccessManager& network_;
    Options options_;
};

} // namespace halcyonite
