#pragma once
// The test forecast service (forecast_server.py): a real HTTPS server on a
// loopback port, with a certificate made for 127.0.0.1 when the test starts.
// answer() queues how the next request is answered; takeRequest() gives the
// path and query the server received.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace halcyonite::testing {

class ForecastServer {
public:
    ForecastServer()
    {
        const QString cert = dir_.filePath(QStringLiteral("cert.pem"));
        const QString key = dir_.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), cert});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            ADD_FAILURE() << "openssl could not make a certificate: " << openssl.readAllStandardError().toStdString();
            return;
        }
        certificates_ = QSslCertificate::fromPath(cert);

        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(HALCYONITE_PYTHON),
                       {QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/weather/forecast_server.py"), cert, key});
        const QByteArray line = readLine();
        if (!line.startsWith("port ")) {
            ADD_FAILURE() << "the forecast server did not start: " << line.toStdString();
            return;
        }
        port_ = line.mid(5).trimmed().toInt();
    }

    ~ForecastServer()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }
    const QList<QSslCertificate>& certificates() const { return certificates_; }

    void answer(int status, const QByteArray& body)
    {
        answerWith(QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), QString::fromUtf8(body)}});
    }
    void answerWith(const QJsonObject& answer)
    {
        process_.write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
        process_.waitForBytesWritten(10000);
    }

    // The path and query of the next request the server received.
    std::optional<QString> takeRequest()
    {
        const QByteArray line = readLine();
        if (!line.startsWith("request "))
            return std::nullopt;
        return QString::fromUtf8(line.mid(8).trimmed());
    }

private:
    // Keeps the event loop running meanwhile: the client's request may need it
    // to leave.
    QByteArray readLine()
    {
        QElapsedTimer clock;
        clock.start();
        while (!process_.canReadLine()) {
            if (clock.elapsed() > 30000 || process_.state() == QProcess::NotRunning)
                return {};
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            process_.waitForReadyRead(10);
        }
        return process_.readLine();
    }

    QTemporaryDir dir_;
    QProcess process_;
    QList<QSslCertificate> certificates_;
    int port_ = 0;
};

// A forecast reply with every member; `current` members replaced or added by
// `overrides` (JSON members text, e.g. "\"rain\":null").
inline QByteArray forecastReply(const QByteArray& current =
                                    "\"temperature_2m\":12.5,\"relative_humidity_2m\":81,\"precipitation\":1.2,"
                                    "\"rain\":1.1,\"snowfall\":0.0,\"cloud_cover\":90,\"wind_speed_10m\":14.4,"
                                    "\"wind_direction_10m\":225,\"weather_code\":61,\"is_day\":1")
{
    return "{\"latitude\":48.86,\"longitude\":2.35,\"current_units\":{\"temperature_2m\":\"\xC2\xB0" "C\"},"
           "\"current\":{\"time\":\"2026-12-14T15:00\",\"interval\":900," + current + "}}";
}

} // namespace halcyonite::testing
