#pragma once
// What the forecast tests' loopback server (support/LoopbackHttpsServer)
// answers: the request path with any coordinates, and a reply; and the
// suite that starts that server once for all its tests.

#include "support/LoopbackHttpsServer.h"

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace halcyonite::testing {

// Every current-conditions request, whatever its query.
inline QString forecastRoute()
{
    return QStringLiteral("/v1/forecast?*");
}

// A forecast reply whose "current" object holds `current` (JSON members
// text, e.g. "\"rain\":null,..."); by default every member, raining.
inline QByteArray
forecastReply(const QByteArray& current = "\"temperature_2m\":12.5,\"relative_humidity_2m\":81,\"precipitation\":1.2,"
                                          "\"rain\":1.1,\"snowfall\":0.0,\"cloud_cover\":90,\"wind_speed_10m\":14.4,"
                                          "\"wind_direction_10m\":225,\"weather_code\":61,\"is_day\":1")
{
    return "{\"latitude\":48.86,\"longitude\":2.35,\"current_units\":{\"temperature_2m\":\"\xC2\xB0"
           "C\"},"
           "\"current\":{\"time\":\"2026-12-14T15:00\",\"interval\":900,"
        + current + "}}";
}

// A suite of forecast tests over one loopback server, started (with its
// certificate) once for the whole suite.
class ForecastServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new test::LoopbackHttpsServer;
        ASSERT_TRUE(server_->ok()) << server_->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    // Every forecast request answers `status` and `body` from now on.
    static void answer(int status, const QByteArray& body) { server_->route(forecastRoute(), status, body); }

    // Runs the event loop for `time`.
    static void spin(std::chrono::milliseconds time)
    {
        QEventLoop loop;
        QTimer::singleShot(time, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static inline test::LoopbackHttpsServer* server_ = nullptr;
};

} // namespace halcyonite::testing
