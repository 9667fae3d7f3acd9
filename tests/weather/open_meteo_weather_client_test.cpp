// The forecast client against a real HTTPS server on a loopback port
// (support/LoopbackHttpsServer, with a certificate made for this run).

#include "weather/OpenMeteoWeatherClient.h"
#include "weather/ForecastFetch.h"
#include "weather/ForecastFixtures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace halcyonite::testing {
namespace {

using namespace std::chrono_literals;

// Sends real requests through the client and checks what reaches its callback. A test sets the
// reply on server_, calls fetch(), which turns the asynchronous delivery into a return value, and
// unpacks a failure with errorOf(). Loops take the recorded request off the server at the end of a
// round, so the next round starts without it. Tests that need a timeout, other certificates or
// another base address change a copy of options() and build their own client from it.
class OpenMeteoWeatherClientTest : public ForecastServerTest {
protected:
    OpenMeteoWeatherClient::Options options() const
    {
        OpenMeteoWeatherClient::Options o;
        o.baseUrl = server_->baseUrl();
        o.trustedCertificates = server_->certificates();
        return o;
    }

    // Runs the event loop until the request delivers (or 30 s pass).
    std::optional<ForecastResult> fetch(OpenMeteoWeatherClient& client, double latitude, double longitude)
    {
        // Stays empty if nothing is delivered, so callers have to check it before reading the
        // variant.
        std::optional<ForecastResult> result;
        QEventLoop loop;
        client.fetchCurrentWeather(latitude, longitude, [&](const ForecastResult& r) {
            result = r;
            loop.quit();
        });
        // The loop is the timer's context object, so a timer left over after a quick reply is
        // dropped with the loop instead of firing into a later fetch.
        QTimer::singleShot(30s, &loop, &QEventLoop::quit);
        // quit() on a loop that is not running yet has no effect. If the callback had already run
        // by now, exec() would sit out the full 30 s.
        if (!result)
            loop.exec();
        return result;
    }
    std::optional<ForecastResult> fetch(double latitude = 48.8566, double longitude = 2.3522)
    {
        // The client lives only for this one call, while network_ is shared by the calls of a
        // test.
        OpenMeteoWeatherClient client(network_, options());
        return fetch(client, latitude, longitude);
    }

    static ForecastError errorOf(const std::optional<ForecastResult>& result)
    {
        // ASSERT_ macros need a function returning void, so this records failures and hands back a
        // default error, which lets the caller go on without reading an empty optional.
        EXPECT_TRUE(result) << "no result";
        if (!result || !std::holds_alternative<ForecastError>(*result)) {
            ADD_FAILURE() << "expected an error";
            return {};
        }
        return std::get<ForecastError>(*result);
    }

    QNetworkAccessManager network_;
};

// Whole degrees keep one decimal (48.0), and a small negative value such as -0.004 must go out as
// 0.0, without the minus sign that rounding leaves on a zero.
TEST_F(OpenMeteoWeatherClientTest, asksForTheTenValuesAtTheCoordinatesAndReadsTheReply)
{
    // The position goes out rounded to two decimals (about a kilometre).
    const std::tuple<double, double, const char*> cases[] = {
        {48.8566, 2.3522, "latitude=48.86&longitude=2.35"},
        {48.0, -0.1278, "latitude=48.0&longitude=-0.13"},
        {1e-5, -0.004, "latitude=0.0&longitude=0.0"},
        {-33.86785, 151.20732, "latitude=-33.87&longitude=151.21"},
    };
    for (const auto& [latitude, longitude, coordinates] : cases) {
        answer(200, forecastReply());
        const auto result = fetch(latitude, longitude);
        // The message is built only when the check fails, so std::get is not reached for a result
        // that holds conditions.
        ASSERT_TRUE(result && std::holds_alternative<CurrentWeatherConditions>(*result))
            << (result ? std::get<ForecastError>(*result).description.toStdString() : "no result");
        EXPECT_EQ(std::get<CurrentWeatherConditions>(*result).weatherCode, 61);
        // The full request line is compared, so the order of the parameters counts as well as
        // their values. A request that never arrived becomes an empty string and fails here.
        EXPECT_EQ(server_->takeRequest().value_or(QString()).toStdString(),
                  std::string("GET /v1/forecast?") + coordinates
                      + "&current=temperature_2m,relative_humidity_2m,precipitation,rain,snowfall,cloud_cover,"
                        "wind_speed_10m,wind_direction_10m,weather_code,is_day&timezone=auto");
    }
}

TEST_F(OpenMeteoWeatherClientTest, missingAndNullRainAndSnowfallAreZero)
{
    // The first round leaves both members out, the second sends them as null. The fragment ends in
    // a comma because the other members are appended straight after it.
    for (const QByteArray& rainAndSnow : {QByteArray(), QByteArray("\"rain\":null,\"snowfall\":null,")}) {
        answer(200,
               forecastReply(rainAndSnow
                             + "\"temperature_2m\":-3,\"relative_humidity_2m\":90,\"precipitation\":0.4,"
                               "\"cloud_cover\":100,\"wind_speed_10m\":3,\"wind_direction_10m\":10,"
                               "\"weather_code\":73,\"is_day\":0"));
        const auto result = fetch();
        ASSERT_TRUE(result && std::holds_alternative<CurrentWeatherConditions>(*result));
        EXPECT_EQ(std::get<CurrentWeatherConditions>(*result).rain, 0);
        EXPECT_EQ(std::get<CurrentWeatherConditions>(*result).snowfall, 0);
        server_->takeRequest();
    }
}

TEST_F(OpenMeteoWeatherClientTest, aStatusOutside200To299IsAnInvalidResponseWhateverTheBody)
{
    // The body is a reply that would be accepted with status 200, so only the status can cause the
    // error.
    for (const int status : {304, 500, 404}) {
        answer(status, forecastReply());
        const ForecastError error = errorOf(fetch());
        EXPECT_EQ(error.kind, ForecastError::Kind::invalidResponse) << status;
        EXPECT_EQ(error.description, QStringLiteral("Open-Meteo returned an invalid response.")) << status;
        server_->takeRequest();
    }
}

TEST_F(OpenMeteoWeatherClientTest, anUnreadableReplyReportsTheReadersMessage)
{
    // One case for each way of failing: a member that is absent, a member of the wrong type, and
    // text that is not JSON at all.
    const std::pair<QByteArray, const char*> cases[] = {
        {"{\"current\":{}}", "current: missing member \"temperature_2m\""},
        {forecastReply().replace("\"is_day\":1", "\"is_day\":true"),
         "current.is_day: expected an integer, found a Boolean"},
        {"Service Unavailable", "line 1, column 1"},
    };
    for (const auto& [body, message] : cases) {
        answer(200, body);
        const ForecastError error = errorOf(fetch());
        EXPECT_EQ(error.kind, ForecastError::Kind::undecodable);
        // Only the start is compared, since the message for text that is not JSON goes on after
        // the position.
        EXPECT_TRUE(error.description.startsWith(QString::fromUtf8(message))) << error.description.toStdString();
        server_->takeRequest();
    }
}

TEST_F(OpenMeteoWeatherClientTest, aBodyOverTheCapIsStopped)
{
    // With a declared length the size is known from the headers; without one it shows only as the
    // bytes arrive. Both ways must end in the same error.
    for (const bool declared : {true, false}) {
        server_->routeRepeated(forecastRoute(), 200, "0123456789abcdef", 160 * 1024, declared);
        const ForecastError error = errorOf(fetch());
        EXPECT_EQ(error.kind, ForecastError::Kind::invalidResponse) << "declared length: " << declared;
        server_->takeRequest();
    }
}

TEST_F(OpenMeteoWeatherClientTest, aServerThatNeverAnswersTimesOut)
{
    server_->routeSilent(forecastRoute());
    auto o = options();
    // Far below the 30 s guard in fetch(), so the client's own timer has to be the one that ends
    // the wait.
    o.timeout = 300ms;
    OpenMeteoWeatherClient client(network_, o);
    QElapsedTimer clock;
    clock.start();
    const ForecastError error = errorOf(fetch(client, 1.0, 2.0));
    EXPECT_EQ(error.kind, ForecastError::Kind::timedOut);
    EXPECT_EQ(error.description, QStringLiteral("The request timed out."));
    // A wide margin for slow machines that still stays under the 30 s guard.
    EXPECT_LT(clock.elapsed(), 20000);
    server_->takeRequest();
}

// A redirect to another host, another port or plain http is not followed:
// the position in its query reaches no other server. One within the
// service's own origin still is.
TEST_F(OpenMeteoWeatherClientTest, aRedirectLeavesTheServiceOnlyWithinItsOwnOrigin)
{
    test::LoopbackHttpsServer otherHost(QStringLiteral("127.0.0.2"));
    test::LoopbackHttpsServer otherPort;
    ASSERT_TRUE(otherHost.ok()) << otherHost.error().toStdString();
    ASSERT_TRUE(otherPort.ok()) << otherPort.error().toStdString();
    // Both other servers would answer with a good forecast, so a redirect that was followed would
    // show up as a success.
    for (test::LoopbackHttpsServer* elsewhere : {&otherHost, &otherPort})
        elsewhere->route(forecastRoute(), 200, forecastReply());
    auto o = options();
    // All three servers' certificates are trusted, so a refused redirect cannot be mistaken for a
    // failed TLS handshake.
    QList<QSslCertificate> trusted = server_->certificates();
    trusted += otherHost.certificates();
    trusted += otherPort.certificates();
    o.trustedCertificates = trusted;
    OpenMeteoWeatherClient client(network_, o);

    const QString query = QStringLiteral("/v1/forecast?latitude=1.0&longitude=2.0");
    // Same host and port as the service, with only the scheme changed.
    const QString plain = server_->baseUrl().replace(QStringLiteral("https:"), QStringLiteral("http:"));
    for (const QString& target : {otherHost.baseUrl() + query, otherPort.baseUrl() + query, plain + query}) {
        SCOPED_TRACE(target.toStdString());
        server_->route(forecastRoute(), 302, {}, 0, {"Location: " + target});
        const ForecastError error = errorOf(fetch(client, 1.0, 2.0));
        EXPECT_EQ(error.kind, ForecastError::Kind::invalidResponse);
        EXPECT_TRUE(server_->takeRequest());
    }
    // Gives a stray request time to arrive before the lists are checked for being empty.
    otherHost.waitForRequests(1, 300);
    EXPECT_TRUE(otherHost.requests().isEmpty()) << otherHost.requests().join(", ").toStdString();
    EXPECT_TRUE(otherPort.requests().isEmpty()) << otherPort.requests().join(", ").toStdString();

    // Within the origin: followed.
    server_->route(QStringLiteral("/v2/forecast?*"), 200, forecastReply());
    // The 302 itself has no body, so conditions can come only from the /v2 route.
    server_->route(forecastRoute(), 302, {}, 0, {"Location: " + server_->baseUrl() + "/v2/forecast?x=1"});
    const auto result = fetch(client, 1.0, 2.0);
    ASSERT_TRUE(result && std::holds_alternative<CurrentWeatherConditions>(*result));
}

TEST_F(OpenMeteoWeatherClientTest, aCancelledRequestNeverDelivers)
{
    answer(200, forecastReply());
    // Declared outside the block because the callbacks refer to it and the last check runs after
    // the client is gone.
    bool delivered = false;
    {
        OpenMeteoWeatherClient client(network_, options());
        // QPointer turns null when the object is destroyed, which lets the test see the deletion
        // without owning the request.
        QPointer<ForecastFetch> fetch =
            client.fetchCurrentWeather(1.0, 2.0, [&](const ForecastResult&) { delivered = true; });
        ASSERT_TRUE(fetch);
        // Cancelling only after the server has seen the request makes this a cancel in flight, not
        // one before sending.
        ASSERT_TRUE(server_->takeRequest()) << "the request reached the server";
        fetch->cancel();
        // Runs the event loop, so a late reply or a deferred deletion gets its chance to happen.
        spin(500ms);
        EXPECT_FALSE(delivered);
        EXPECT_FALSE(fetch) << "the cancelled request is deleted";

        // The same for a request whose client goes away while it waits.
        server_->routeSilent(forecastRoute());
        client.fetchCurrentWeather(1.0, 2.0, [&](const ForecastResult&) { delivered = true; });
        ASSERT_TRUE(server_->takeRequest());
    }
    spin(300ms);
    EXPECT_FALSE(delivered);
}

TEST_F(OpenMeteoWeatherClientTest, anUntrustedCertificateIsRefused)
{
    auto o = options();
    // With an empty list nothing vouches for the server's certificate, which was made for this
    // run.
    o.trustedCertificates = QList<QSslCertificate>{};
    OpenMeteoWeatherClient client(network_, o);
    const ForecastError error = errorOf(fetch(client, 1.0, 2.0));
    EXPECT_EQ(error.kind, ForecastError::Kind::transport);
    EXPECT_FALSE(error.description.isEmpty());
}

TEST_F(OpenMeteoWeatherClientTest, aBaseThatIsNotHttpsMakesNoConnection)
{
    // A bare TCP listener is enough: even a connection that sends nothing would be noticed.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    auto o = options();
    o.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort());
    OpenMeteoWeatherClient client(network_, o);
    bool called = false;
    client.fetchCurrentWeather(1.0, 2.0, [&](const ForecastResult&) { called = true; });
    // A refusal is known at once, yet it must still arrive through the event loop, so callers are
    // not re-entered from their own call.
    EXPECT_FALSE(called) << "never inside the call";
    const ForecastError error = errorOf(fetch(client, 1.0, 2.0));
    EXPECT_EQ(error.kind, ForecastError::Kind::refused);
    EXPECT_EQ(error.description.toStdString(),
              QStringLiteral("The forecast service address was refused (\"%1\" is not an https:// address); "
                             "nothing was sent.")
                  .arg(o.baseUrl)
                  .toStdString());
    spin(200ms);
    EXPECT_TRUE(called);
    // The first check finds a connection that came in while the event loop ran, the second waits a
    // little for a late one.
    EXPECT_FALSE(listener.hasPendingConnections());
    EXPECT_FALSE(listener.waitForNewConnection(100));
}

} // namespace
} // namespace halcyonite::testing
