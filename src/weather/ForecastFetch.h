#pragma once
// One forecast request in flight: the reply, its time-out and the body read
// so far. Made by OpenMeteoWeatherClient; see there for what it guarantees.

#include "weather/OpenMeteoWeatherClient.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QNetworkReply;

namespace halcyonite {

class ForecastFetch : public QObject {
    Q_OBJECT
public:
    // `reply` null: the request could not be made and `failure` is delivered
    // from the event loop.
    ForecastFetch(QNetworkReply* reply, const OpenMeteoWeatherClient::Options& options,
                  OpenMeteoWeatherClient::Callback done, QObject* parent);
    ~ForecastFetch() override;

    static ForecastFetch* failed(const ForecastError& failure, OpenMeteoWeatherClient::Callback done, QObject* parent);

    // Aborts the transfer; nothing is delivered afterwards.
    void cancel();

private:
    void readAvailable();
    void replyFinished();
    void deliver(const ForecastResult& result);
    void stopTransfer();

    QNetworkReply* reply_ = nullptr;
    OpenMeteoWeatherClient::Callback done_;
    qint64 maxBodyBytes_ = 0;
    QByteArray body_;
    QTimer timeout_;
};

} // namespace halcyonite
