// The location provider over real Qt Positioning sources: the NMEA plugin
// replaying a log file, a source of the test's own that refuses access, and
// a plugin that does not exist.

#include "weather/WeatherLocationProvider.h"

#include "weather/ScriptedPositionSource.h"

#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace halcyonite {
namespace {

using testing::ScriptedSource;

using namespace std::chrono_literals;

// HALCYONITE_SOURCE_DIR must be a string literal, since the compiler joins it to the path after
// it. The result does not depend on the directory the tests run from.
QString fixture(const char* name)
{
    return QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/weather/") + QString::fromLatin1(name);
}

WeatherLocationProvider::SourceFactory nmeaLog(const char* name)
{
    LocationSourceSettings settings;
    settings.plugin = QStringLiteral("nmea");
    settings.parameters = {{QStringLiteral("nmea.source"), fixture(name)}};
    return WeatherLocationProvider::pluginSource(settings);
}

// Collects every answer; waits until `count` have come (or 20 s pass).
struct Answers {
    // Callers assert the size before they index this, because waitFor also returns when its limit
    // passes with nothing collected.
    std::vector<LocationResult> results;

    WeatherLocationProvider::Callback collector()
    {
        // The callback holds a pointer to this object, so the object must stay alive at the same
        // address for as long as a request may still answer.
        return [this](const LocationResult& result) { results.push_back(result); };
    }
    // Runs an event loop of its own so that timers, sockets and sources can work while the test
    // waits. The count is looked at every 5 ms, so answers that are already there end the wait at
    // the first tick. Running out of time is not reported.
    void waitFor(std::size_t count, std::chrono::milliseconds limit = 20s)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (results.size() >= count)
                loop.quit();
        });
        poll.start(5);
        // The loop is the receiver, so once it is destroyed by an early return, a limit still
        // pending has nothing left to call.
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

// A result that holds no error gives nullopt, which equals no LocationError, so comparing it with
// an expected error fails the check instead of reading a missing value.
std::optional<LocationError> errorOf(const LocationResult& result)
{
    if (const auto* error = std::get_if<LocationError>(&result))
        return *error;
    return std::nullopt;
}

TEST(WeatherLocationProvider, aLogWithAFixGivesItsPosition)
{
    WeatherLocationProvider provider(nmeaLog("paris_fix.nmea"));
    EXPECT_FALSE(provider.hasSource()) << "no source before the first request";
    Answers answers;
    provider.requestLocation(answers.collector());
    answers.waitFor(1);
    ASSERT_EQ(answers.results.size(), 1u);
    const auto* coordinate = std::get_if<QGeoCoordinate>(&answers.results[0]);
    // The streamed message is evaluated only on failure. With a coordinate present, errorOf would
    // give nullopt, which must not be dereferenced.
    ASSERT_TRUE(coordinate) << "error " << int(*errorOf(answers.results[0]));
    EXPECT_NEAR(coordinate->latitude(), 48.8566, 1e-6);
    EXPECT_NEAR(coordinate->longitude(), 2.3522, 1e-6);
    EXPECT_FALSE(provider.isWaiting());
}

TEST(WeatherLocationProvider, aSecondRequestWhileOneWaitsFailsAndLeavesTheFirstAlone)
{
    // A live NMEA stream over a loopback socket: the first request waits
    // until the test sends the fix.
    QTcpServer receiver;
    // With no port given the system picks a free one, so listening has to come before serverPort()
    // is put into the source's address.
    ASSERT_TRUE(receiver.listen(QHostAddress::LocalHost));
    LocationSourceSettings stream;
    stream.plugin = QStringLiteral("nmea");
    stream.parameters = {
        {QStringLiteral("nmea.source"), QStringLiteral("socket://127.0.0.1:%1").arg(receiver.serverPort())}};
    WeatherLocationProvider provider(WeatherLocationProvider::pluginSource(stream));
    Answers first;
    Answers second;
    provider.requestLocation(first.collector());
    // Waiting for the connection shows that the first request has opened its source, and gives the
    // test the socket it later writes to.
    ASSERT_TRUE(receiver.waitForNewConnection(10000));
    QTcpSocket* peer = receiver.nextPendingConnection();
    provider.requestLocation(second.collector());
    second.waitFor(1);
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_EQ(errorOf(second.results[0]), LocationError::requestInProgress);
    // Nothing has been written to the socket yet, so the first request can have no position, and
    // an answer here could only have come from the second request's refusal.
    EXPECT_TRUE(first.results.empty());
    EXPECT_TRUE(provider.isWaiting());

    QFile log(fixture("paris_fix.nmea"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The data goes out while the event loop inside waitFor runs, which serves both ends of the
    // socket.
    peer->write(log.readAll());
    first.waitFor(1);
    ASSERT_EQ(first.results.size(), 1u);
    const auto* coordinate = std::get_if<QGeoCoordinate>(&first.results[0]);
    ASSERT_TRUE(coordinate);
    EXPECT_NEAR(coordinate->latitude(), 48.8566, 1e-6);
}

TEST(WeatherLocationProvider, aLogWithoutAFixTimesOutAndFreesTheSlot)
{
    // The 400 ms is far below the 20 s that waitFor allows, so the provider's own time-out comes
    // first.
    WeatherLocationProvider provider(nmeaLog("no_fix.nmea"), 400ms);
    Answers answers;
    provider.requestLocation(answers.collector());
    answers.waitFor(1);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(errorOf(answers.results[0]), LocationError::timedOut);
    EXPECT_FALSE(provider.isWaiting());
    EXPECT_EQ(describe(LocationError::timedOut), QStringLiteral("Location request timed out."));
}

TEST(WeatherLocationProvider, theSourcesErrorsBecomeTheFourCases)
{
    const std::pair<QGeoPositionInfoSource::Error, LocationError> cases[] = {
        {QGeoPositionInfoSource::AccessError, LocationError::permissionDenied},
        {QGeoPositionInfoSource::ClosedError, LocationError::unavailable},
        {QGeoPositionInfoSource::UnknownSourceError, LocationError::unavailable},
        {QGeoPositionInfoSource::UpdateTimeoutError, LocationError::timedOut},
    };
    for (const auto& [sourceError, expected] : cases) {
        // The init capture takes a copy of the error, as a structured binding could not be
        // captured by name before C++20.
        WeatherLocationProvider provider([e = sourceError](QObject* parent) {
            auto* source = new ScriptedSource(parent);
            source->failWith = e;
            return source;
        });
        Answers answers;
        provider.requestLocation(answers.collector());
        answers.waitFor(1);
        ASSERT_EQ(answers.results.size(), 1u);
        EXPECT_EQ(errorOf(answers.results[0]), expected) << int(sourceError);
    }
    EXPECT_EQ(
        describe(LocationError::permissionDenied),
        QStringLiteral("Location permission is denied. Enable location access for Halcyonite in System Settings."));
}

TEST(WeatherLocationProvider, aPositionThatIsNoCoordinateIsUnavailable)
{
    WeatherLocationProvider provider([](QObject* parent) {
        auto* source = new ScriptedSource(parent);
        // The time is valid and only the default-made coordinate is not, so the coordinate alone
        // must cause the refusal.
        source->answer = QGeoPositionInfo(QGeoCoordinate(), QDateTime::currentDateTimeUtc());
        return source;
    });
    Answers answers;
    provider.requestLocation(answers.collector());
    answers.waitFor(1);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(errorOf(answers.results[0]), LocationError::unavailable);
}

TEST(WeatherLocationProvider, aPositionAfterTheTimeOutIsIgnored)
{
    // Filled in when the provider calls the factory, and used after the time-out, so the test
    // relies on the provider keeping its source alive until then.
    ScriptedSource* source = nullptr;
    WeatherLocationProvider provider(
        [&](QObject* parent) {
            source = new ScriptedSource(parent);
            return source;
        },
        100ms);
    Answers answers;
    provider.requestLocation(answers.collector());
    answers.waitFor(1);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(errorOf(answers.results[0]), LocationError::timedOut);
    ASSERT_TRUE(source);
    // A valid coordinate, so it cannot be turned away merely for being invalid.
    emit source->positionUpdated(QGeoPositionInfo(QGeoCoordinate(1, 2), QDateTime::currentDateTimeUtc()));
    // Asks for a second answer that should not come, so the full 200 ms pass and a late or queued
    // one would still be caught.
    answers.waitFor(2, 200ms);
    EXPECT_EQ(answers.results.size(), 1u);
}

TEST(WeatherLocationProvider, noSourceIsUnavailable)
{
    LocationSourceSettings unknown;
    unknown.plugin = QStringLiteral("no-such-positioning-plugin");
    unknown.parameters.clear();
    WeatherLocationProvider provider(WeatherLocationProvider::pluginSource(unknown));
    Answers answers;
    provider.requestLocation(answers.collector());
    answers.waitFor(1);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(errorOf(answers.results[0]), LocationError::unavailable);
    // A request that fails for want of a source must also stop waiting, or it would block the next
    // one.
    EXPECT_FALSE(provider.isWaiting());
}

} // namespace
} // namespace halcyonite
