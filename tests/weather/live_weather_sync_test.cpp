// Live weather end to end: a real settings store over its own settings file,
// the refresh located by the NMEA plugin replaying a log and fed by the HTTPS
// forecast server, and what the user would see: the status line, the weather
// theme's snapshot, and the parameters put back when live sync goes off.

#include "weather/LiveWeatherSync.h"

#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "weather/ForecastFixtures.h"
#include "weather/ScriptedPositionSource.h"
#include "weather/WeatherConditionMapping.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace halcyonite::testing {
namespace {

using namespace std::chrono_literals;

// Drives a SettingsStore holding a LiveWeatherSync against the loopback forecast server that the
// whole suite shares. A test picks a location source, an NMEA log or a scripted one, passes it
// through options() to launch(), and flips live sync with setLiveSync(). Positions, replies and
// time-outs arrive only while the event loop runs, so spin() or waitForRefresh() must come before
// the checks that depend on them. Status changes collect in statuses_. Store and settings file are
// new for each test, but the server is not, so a test that needs a reply sets it first with
// answer().
class LiveWeatherEndToEnd : public ForecastServerTest {
protected:
    // Trusts the loopback server's own certificates, so the HTTPS client accepts it. The default
    // location time-out of 8 s is well below the 20 s limit of waitForRefresh(), so a missing
    // position ends as a failed refresh rather than an expired wait.
    LiveWeatherSync::Options options(WeatherLocationProvider::SourceFactory source,
                                     std::chrono::milliseconds locationTimeout = 8s) const
    {
        LiveWeatherSync::Options o;
        o.locationSource = std::move(source);
        o.locationTimeout = locationTimeout;
        o.forecast.baseUrl = server_->baseUrl();
        o.forecast.trustedCertificates = server_->certificates();
        return o;
    }

    static WeatherLocationProvider::SourceFactory parisLog()
    {
        LocationSourceSettings log;
        log.plugin = QStringLiteral("nmea");
        log.parameters = {
            {QStringLiteral("nmea.source"), QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/weather/paris_fix.nmea")}};
        return WeatherLocationProvider::pluginSource(log);
    }

    SettingsStore& launch(LiveWeatherSync::Options o)
    {
        // The previous store goes first, so there are never two over one settings file.
        store_.reset();
        // A settings file the test has already made is kept, so values stored before launch() are
        // seen by the store.
        if (!defaults_)
            defaults_ = std::make_unique<platform::SettingsFile>(home_.configHome().toStdString() + "/settings.plist");
        SettingsStoreServices services;
        // A fixed answer keeps the store independent of the desktop's appearance.
        services.systemAppearance = [] { return UIAppearanceMode::dark; };
        services.liveWeather = std::make_unique<LiveWeatherSync>(std::move(o));
        store_ = std::make_unique<SettingsStore>(*defaults_, std::move(services));
        // Connected after construction, so a status set while the store is being built is not
        // recorded.
        QObject::connect(store_.get(), &SettingsStore::weatherLiveStatusTextChanged, store_.get(),
                         [this] { statuses_.push_back(store_->weatherLiveStatusText()); });
        return *store_;
    }

    static void setLiveSync(SettingsStore& store, bool on)
    {
        // Copies the current parameters and changes the one flag, so all others go back as they
        // were.
        WeatherParameters w = store.weather();
        w.liveSyncEnabled = on;
        store.setWeatherParameters(w);
    }

    // Runs the event loop until the store's refresh has ended.
    static void waitForRefresh(SettingsStore& store, std::chrono::milliseconds limit = 20s)
    {
        QEventLoop loop;
        QTimer poll;
        // Polling also works when the refresh ended before the wait began: the first tick, after 5
        // ms, quits the loop.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!store.isWeatherRefreshRunning())
                loop.quit();
        });
        poll.start(5);
        // Reaching the limit only ends the wait. Nothing fails here; the caller's own checks have
        // to notice.
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Members are destroyed in reverse order, so the store goes before the settings file it uses,
    // and that file before the home directory it lies in.
    test::TempHome home_;
    std::unique_ptr<platform::SettingsFile> defaults_;
    std::unique_ptr<SettingsStore> store_;
    QStringList statuses_;
};

TEST_F(LiveWeatherEndToEnd, switchingOnSyncsTheWeatherThemeAndSwitchingOffPutsTheUsersParametersBack)
{
    SettingsStore& store = launch(options(parisLog()));
    WeatherParameters mine = store.weather();
    // Splash values must survive live sync, while the sun's warmth is overwritten by it; changing
    // both kinds lets the checks below tell them apart.
    mine.rain.splash = 33.0f;
    mine.rain.splashEnabled = false;
    mine.sun.warmth = 0.05f;
    store.setWeatherParameters(mine);
    // Drops whatever was recorded during the setup, so the list compared below starts with the
    // switch.
    statuses_.clear();

    answer(200, forecastReply());
    setLiveSync(store, true);
    waitForRefresh(store);

    // The whole list is compared, so an extra, missing or reordered status fails. The reply's 12.5
    // degrees shows as 13 and its code 61 as Rain.
    EXPECT_EQ(statuses_,
              (QStringList{QStringLiteral("Live weather sync enabled. Fetching..."),
                           QStringLiteral("Fetching local weather..."), QStringLiteral("Synced: Rain \u2022 13C")}));
    const auto request = server_->takeRequest();
    ASSERT_TRUE(request);
    // The log's fix (48.8566, 2.3522), as the NMEA reader computes it from
    // degrees and minutes, sent to two decimals.
    const QUrlQuery query(QUrl(request->section(QLatin1Char(' '), 1)).query());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("latitude")).toStdString(), "48.86") << request->toStdString();
    EXPECT_EQ(query.queryItemValue(QStringLiteral("longitude")).toStdString(), "2.35");

    CurrentWeatherConditions conditions;
    conditions.temperature2M = 12.5;
    conditions.relativeHumidity2M = 81;
    conditions.precipitation = 1.2;
    conditions.rain = 1.1;
    conditions.cloudCover = 90;
    conditions.windSpeed10M = 14.4;
    conditions.windDirection10M = 225;
    conditions.weatherCode = 61;
    conditions.isDay = 1;
    // Uses the real mapping to build the expectation, so this test covers the path from reply to
    // store, not the mapping's own numbers.
    WeatherParameters expected = mapConditionsToWeatherParameters(conditions);
    expected.liveSyncEnabled = true;
    // From here on the splash members are the user's instead of the mapped ones. Nothing restores
    // sun.warmth, so 0.05 is expected back only after the switch-off.
    expected.rain.splashEnabled = false;
    expected.rain.splash = 33.0f;
    expected.rain.splashSize = mine.rain.splashSize;
    expected.rain.splashSpread = mine.rain.splashSpread;
    expected.rain.splashVerticalSpread = mine.rain.splashVerticalSpread;
    expected.rain.splashSpeed = mine.rain.splashSpeed;
    expected.rain.splashGravity = mine.rain.splashGravity;
    EXPECT_EQ(store.weather(), expected);
    EXPECT_EQ(store.latestSnapshot()->weather, expected) << "the next frame draws the live weather";
    EXPECT_TRUE(store.weatherLiveLastUpdatedAt().isValid());

    setLiveSync(store, false);
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Live weather sync is off."));
    EXPECT_EQ(store.weather(), mine);
    EXPECT_EQ(store.latestSnapshot()->weather, mine);
}

TEST_F(LiveWeatherEndToEnd, aLocationTimeOutLeavesTheParametersAlone)
{
    LocationSourceSettings noFix;
    noFix.plugin = QStringLiteral("nmea");
    noFix.parameters = {
        {QStringLiteral("nmea.source"), QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/weather/no_fix.nmea")}};
    SettingsStore& store = launch(options(WeatherLocationProvider::pluginSource(noFix), 300ms));
    setLiveSync(store, true);
    // Taken after switching on, so the live sync flag is already set and any difference would come
    // from the failed refresh.
    const WeatherParameters before = store.weather();
    waitForRefresh(store);
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Live weather update failed: Location request timed out."));
    EXPECT_EQ(store.weather(), before);
    EXPECT_FALSE(store.weatherLiveLastUpdatedAt().isValid());
    EXPECT_TRUE(store.isWeatherRefreshTimerActive()) << "the next tick tries again";
}

TEST_F(LiveWeatherEndToEnd, aTickWhileARefreshWaitsStartsNothing)
{
    // Filled in by the factory when the sync asks for a source, hence the null check after the
    // loop has run. The source is created with the parent it is given, so the test does not delete
    // it.
    ScriptedSource* source = nullptr;
    SettingsStore& store = launch(options(
        [&](QObject* parent) {
            source = new ScriptedSource(parent); // never answers
            return source;
        },
        1500ms));
    setLiveSync(store, true);
    spin(50ms);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->requests, 1);
    // Calls the tick's handler directly rather than waiting for the timer. The 1500 ms time-out
    // leaves the first request still pending through both short spins.
    store.weatherRefreshTimerFired();
    spin(100ms);
    EXPECT_EQ(source->requests, 1);
    // The second tick must also be silent: no second fetch is announced.
    EXPECT_EQ(statuses_.count(QStringLiteral("Fetching local weather...")), 1);
    EXPECT_FALSE(statuses_.join('\n').contains(QStringLiteral("already in progress")));
    waitForRefresh(store);
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Live weather update failed: Location request timed out."));
}

TEST_F(LiveWeatherEndToEnd, aRefreshCancelledWhileItWaitsWritesNothing)
{
    ScriptedSource* source = nullptr;
    SettingsStore& store = launch(options([&](QObject* parent) {
        source = new ScriptedSource(parent);
        return source;
    }));
    // Taken with live sync still off, so it matches the state expected after the switch-off.
    const WeatherParameters mine = store.weather();
    setLiveSync(store, true);
    spin(50ms);
    ASSERT_TRUE(source);
    setLiveSync(store, false);
    // The position arrives only after live sync went off, from the very source the cancelled
    // refresh was waiting on.
    emit source->positionUpdated(QGeoPositionInfo(QGeoCoordinate(48.8566, 2.3522), QDateTime::currentDateTimeUtc()));
    // Gives a refresh that wrongly went on time to write its result before the checks.
    spin(300ms);
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Live weather sync is off."));
    EXPECT_EQ(store.weather(), mine);
    EXPECT_FALSE(store.weatherLiveLastUpdatedAt().isValid());
}

TEST_F(LiveWeatherEndToEnd, switchingBackOnWhileTheLocationWaitsTakesOverThatRequest)
{
    ScriptedSource* source = nullptr;
    SettingsStore& store = launch(options([&](QObject* parent) {
        source = new ScriptedSource(parent);
        return source;
    }));
    setLiveSync(store, true);
    spin(50ms);
    ASSERT_TRUE(source);
    // The loop does not run between off and on, so the first request has had no chance to finish.
    setLiveSync(store, false);
    setLiveSync(store, true);
    spin(50ms);
    EXPECT_EQ(source->requests, 1) << "no second request while the first waits";
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Fetching local weather..."));

    answer(200, forecastReply());
    // One position, from the one request made, has to complete the refresh that took it over.
    emit source->positionUpdated(QGeoPositionInfo(QGeoCoordinate(48.8566, 2.3522), QDateTime::currentDateTimeUtc()));
    waitForRefresh(store);
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Synced: Rain \u2022 13C"));
    EXPECT_TRUE(server_->takeRequest());
}

// The forecast service's address is read as every service's base URL is: the
// user's value over the build's default, https only; a refused value is
// handed on as it stands for the client to refuse (and name), never the
// default in its place.
TEST(LiveWeatherOptions, theForecastAddressComesFromTheSettingsFile)
{
    struct Case {
        const char* stored; // nullptr: not set
        const char* expected;
    };
    // A trailing slash is dropped and a path is kept. The http address and the one with a query
    // come back unchanged. An empty string counts as set, so it gives an empty address, while only
    // nullptr gives the default.
    const Case cases[] = {
        {nullptr, "https://api.open-meteo.com"},
        {"https://weather.example/", "https://weather.example"},
        {"https://weather.example/proxy", "https://weather.example/proxy"},
        {"http://weather.example", "http://weather.example"},
        {"https://weather.example/?key=1", "https://weather.example/?key=1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A new home for each case keeps a value stored by one from reaching the next.
        test::TempHome home;
        platform::SettingsFile defaults(home.configHome().toStdString() + "/settings.plist");
        if (c.stored)
            defaults.setString(platform::ServiceBaseUrl::weatherForecastKey, c.stored);
        EXPECT_EQ(LiveWeatherSync::Options::fromDefaults(defaults).forecast.baseUrl.toStdString(), c.expected)
            << (c.stored ? c.stored : "(not set)");
    }
}

TEST_F(LiveWeatherEndToEnd, aRefusedForecastAddressFailsTheRefreshAndSendsNothing)
{
    // Made before launch(), which then uses this file instead of making its own.
    defaults_ = std::make_unique<platform::SettingsFile>(home_.configHome().toStdString() + "/settings.plist");
    defaults_->setString(platform::ServiceBaseUrl::weatherForecastKey,
                         server_->baseUrl().replace(QStringLiteral("https:"), QStringLiteral("http:")).toStdString());
    auto o = LiveWeatherSync::Options::fromDefaults(*defaults_);
    o.locationSource = parisLog();
    o.forecast.trustedCertificates = server_->certificates();
    SettingsStore& store = launch(std::move(o));
    // A good reply is ready and the position is available, so the address is the only thing left
    // to fail.
    answer(200, forecastReply());
    // The server is shared by the suite and may have earlier requests, so the count is compared
    // with this one, not with zero.
    const auto requestsBefore = server_->requests().size();

    setLiveSync(store, true);
    const WeatherParameters before = store.weather();
    waitForRefresh(store);
    const QString base = server_->baseUrl().replace(QStringLiteral("https:"), QStringLiteral("http:"));
    EXPECT_EQ(store.weatherLiveStatusText().toStdString(),
              QStringLiteral("Live weather update failed: The forecast service address was refused (\"%1\" is not an "
                             "https:// address); nothing was sent.")
                  .arg(base)
                  .toStdString());
    EXPECT_EQ(store.weather(), before);
    EXPECT_FALSE(store.weatherLiveLastUpdatedAt().isValid());
    EXPECT_EQ(server_->requests().size(), requestsBefore);
}

TEST_F(LiveWeatherEndToEnd, noPositionSourceIsMadeWhileLiveSyncIsOff)
{
    bool made = false;
    SettingsStore& store = launch(options([&](QObject*) -> QGeoPositionInfoSource* {
        // Records that the factory was called at all; the null it returns is never meant to be
        // used.
        made = true;
        return nullptr;
    }));
    // Asks for a refresh directly, without switching on, and must get only the hint as status.
    store.requestLiveWeatherRefresh(true);
    spin(50ms);
    EXPECT_FALSE(made);
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Enable Live Sync to update from your local weather."));
}

} // namespace
} // namespace halcyonite::testing
