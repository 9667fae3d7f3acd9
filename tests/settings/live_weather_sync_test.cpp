// Live weather as the store runs it: the switch saves and restores the
// user's weather parameters, one refresh at a time starts from the event
// loop, the one-minute timer runs while live sync is on, and a refresh that
// was cancelled cannot write anything.

#include "settings/StoreFixture.h"

#include "settings/ScenePayloadCapture.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace halcyonite::testing {
namespace {

// Stands in for the live-weather subsystem: remembers each refresh it was
// asked for and leaves it running until the test ends it.
class FakeWeatherService final : public LiveWeatherService {
public:
    // The status goes first, while the parameter still owns the refresh; after the move it is
    // reachable through started. With finishAtOnce the refresh ends before this call returns,
    // which is the re-entrant case the store has to cope with.
    void startRefresh(std::shared_ptr<LiveWeatherRefresh> refresh) override
    {
        refresh->setStatusText(QStringLiteral("Fetching local weather..."));
        started.push_back(std::move(refresh));
        if (finishAtOnce)
            started.back()->finish();
    }

    // Shares ownership of the refreshes, so a test can go on answering one after the store has
    // cancelled it.
    std::vector<std::shared_ptr<LiveWeatherRefresh>> started;
    bool finishAtOnce = false;
};

// Starts a store with the fake service behind it. Tests drive time by hand: processEvents lets a
// requested refresh start, and finish on an entry of started ends it.
class LiveWeatherSyncTest : public StoreFixture {
protected:
    SettingsStore& launchWithService()
    {
        auto service = std::make_unique<FakeWeatherService>();
        // Taken before the move below, which leaves the unique_ptr empty.
        service_ = service.get();
        SettingsStoreServices services;
        services.liveWeather = std::move(service);
        return launch(std::move(services));
    }

    static void setLiveSync(SettingsStore& s, bool on)
    {
        WeatherParameters w = s.weather();
        w.liveSyncEnabled = on;
        s.setWeatherParameters(w);
    }

    // Conditions as a refresh maps them: every field but the switch and the
    // rain splash moved.
    static WeatherParameters mapped(const WeatherParameters& current)
    {
        // The copy carries over the switch, the splash and whatever is not set below. A test that
        // wants a refresh to disagree about those changes them afterwards.
        WeatherParameters w = current;
        w.rain.rate = 9.0f;
        w.snowEnabled = true;
        w.sun.warmth = 0.1f;
        return w;
    }

    // Does not own the service, which was moved into the services given to launch. It refers to
    // the latest launch, so a second launchWithService replaces it and started begins empty again.
    FakeWeatherService* service_ = nullptr;
};

TEST_F(LiveWeatherSyncTest, switchingLiveSyncOnSavesTheParametersAndStartsOneRefreshFromTheEventLoop)
{
    SettingsStore& s = launchWithService();
    WeatherParameters mine = s.weather();
    mine.rain.rate = 0.5f;
    s.setWeatherParameters(mine);
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync is off.");

    // From here the slot counts as taken although the service has not been called:
    // isWeatherRefreshRunning is true while started is still empty. The call itself waits for
    // processEvents.
    setLiveSync(s, true);
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync enabled. Fetching...");
    ASSERT_TRUE(s.weatherParamsBeforeLiveSync());
    // Equal to mine as a whole, so the copy was taken before the switch was set in it.
    EXPECT_EQ(*s.weatherParamsBeforeLiveSync(), mine) << "saved with the switch off";
    EXPECT_TRUE(s.isWeatherRefreshTimerActive());
    EXPECT_TRUE(s.isWeatherRefreshRunning());
    EXPECT_TRUE(service_->started.empty()) << "the refresh starts after the change has finished";

    processEvents();
    // Stops the test if the count is wrong. One switch-on must lead to one start, and the status
    // then comes from the service.
    ASSERT_EQ(service_->started.size(), 1u);
    EXPECT_EQ(s.weatherLiveStatusText(), "Fetching local weather...");
}

TEST_F(LiveWeatherSyncTest, aFinishedRefreshWritesThroughTheStoreAndFreesTheSlot)
{
    SettingsStore& s = launchWithService();
    // The stored payload keeps the current theme's parameters, so the check for rainRate at the
    // end needs the weather theme.
    s.setTheme(Theme::weather);
    setLiveSync(s, true);
    processEvents();
    LiveWeatherRefresh& refresh = *service_->started.at(0);

    // Read before the refresh applies anything, so the store's update time cannot be earlier than
    // this.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    WeatherParameters conditions = mapped(refresh.currentWeather());
    // The refresh deliberately tries to turn the switch off and to change the splash; the checks
    // below expect the store to ignore both and take the rest.
    conditions.liveSyncEnabled = false;
    conditions.rain.splashEnabled = !conditions.rain.splashEnabled;
    conditions.rain.splashGravity = 3.0f;
    refresh.applyMappedWeather(conditions);
    refresh.setStatusText(QStringLiteral("Synced: Rain \u2022 13C"));
    // Gives the slot back. Applying values and setting the status do not end a refresh.
    refresh.finish();

    EXPECT_EQ(s.weather().rain.rate, 9.0f);
    EXPECT_TRUE(s.weather().sun.warmth == 0.1f && s.weather().snowEnabled);
    EXPECT_TRUE(s.weather().liveSyncEnabled) << "a refresh never moves the switch";
    // The splash was not edited in this test, so its defaults are the expected values.
    EXPECT_EQ(s.weather().rain.splashEnabled, WeatherRainParameters{}.splashEnabled) << "nor the splash";
    EXPECT_EQ(s.weather().rain.splashGravity, WeatherRainParameters{}.splashGravity);
    EXPECT_EQ(s.latestSnapshot()->weather.rain.rate, 9.0f);
    EXPECT_GE(s.weatherLiveLastUpdatedAt(), before);
    EXPECT_EQ(s.weatherLiveStatusText(), QStringLiteral("Synced: Rain \u2022 13C"));
    EXPECT_FALSE(s.isWeatherRefreshRunning());
    EXPECT_NE(storedPayloadSeenByPython().find("\"rainRate\":9.0"), std::string::npos) << "kept like any change";
}

TEST_F(LiveWeatherSyncTest, aTimerTickWhileARefreshRunsStartsNothing)
{
    SettingsStore& s = launchWithService();
    setLiveSync(s, true);
    processEvents();
    // Calls the timer's handler directly instead of waiting a minute. The slot is taken by the
    // first refresh, so the count stays at 1.
    s.weatherRefreshTimerFired();
    processEvents();
    EXPECT_EQ(service_->started.size(), 1u);

    // Ending the refresh must come before the next tick, which would otherwise be dropped like the
    // one above.
    service_->started[0]->finish();
    s.weatherRefreshTimerFired();
    processEvents();
    EXPECT_EQ(service_->started.size(), 2u) << "the next tick after the refresh ended starts another";

    // A refresh that ends inside its start leaves the slot free.
    service_->finishAtOnce = true;
    // Frees the slot held by the second refresh, so that the request below can reach the service.
    // That third refresh then finishes inside startRefresh, and the slot must not be marked as
    // taken again after that.
    service_->started[1]->finish();
    s.requestLiveWeatherRefresh(true);
    processEvents();
    EXPECT_EQ(service_->started.size(), 3u);
    EXPECT_FALSE(s.isWeatherRefreshRunning());
}

TEST_F(LiveWeatherSyncTest, switchingLiveSyncOffPutsBackTheSavedParametersAndSilencesTheRefresh)
{
    SettingsStore& s = launchWithService();
    WeatherParameters mine = s.weather();
    mine.fog.glow = 0.75f;
    mine.rain.splashEnabled = false;
    // Both edits are made before switching on, so they are part of the saved copy.
    s.setWeatherParameters(mine);
    setLiveSync(s, true);
    processEvents();
    // A copy of the pointer, used further down to answer after the store has let go of the
    // refresh.
    std::shared_ptr<LiveWeatherRefresh> running = service_->started.at(0);
    // A change the user makes while live sync runs is discarded later,
    // except to the splashes, which stay the user's to edit throughout.
    WeatherParameters during = s.weather();
    // Sets the two cases side by side: the glow must return to the saved 0.75, while the three
    // splash values must survive the switch-off.
    during.fog.glow = 0.1f;
    during.rain.splashEnabled = true;
    during.rain.splash = 80.0f;
    during.rain.splashGravity = 1.1f;
    s.setWeatherParameters(during);

    setLiveSync(s, false);
    // Builds the expected result: the saved parameters with the splash values as last edited
    // during live sync.
    mine.rain.splashEnabled = true;
    mine.rain.splash = 80.0f;
    mine.rain.splashGravity = 1.1f;
    EXPECT_EQ(s.weather(), mine);
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync is off.");
    EXPECT_FALSE(s.weatherParamsBeforeLiveSync());
    EXPECT_FALSE(s.isWeatherRefreshTimerActive());
    EXPECT_FALSE(s.isWeatherRefreshRunning());
    // Switching off cancels the running refresh at once, without waiting for the service to
    // answer.
    EXPECT_TRUE(running->isCancelled());

    // The refresh that was waiting answers late: nothing of it lands.
    running->applyMappedWeather(mapped(running->currentWeather()));
    running->setStatusText(QStringLiteral("Synced: Clear \u2022 20C"));
    running->finish();
    EXPECT_EQ(s.weather(), mine);
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync is off.");
    // No refresh ever wrote in this run, so there is no update time, not even from the late
    // answer.
    EXPECT_FALSE(s.weatherLiveLastUpdatedAt().isValid());

    // Off again with nothing saved: only the status is written.
    s.setWeatherLiveStatusText(QStringLiteral("x"));
    // The placeholder status set just before makes this call's own write visible. With no saved
    // copy there is nothing to restore, and the parameters stay as they are.
    s.stopLiveWeatherSync();
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync is off.");
    EXPECT_EQ(s.weather(), mine);
}

TEST_F(LiveWeatherSyncTest, aManualRefreshAsksForLiveSyncWhenItIsOff)
{
    SettingsStore& s = launchWithService();
    // The flag decides what the user is told while live sync is off: false leaves the plain off
    // status, true asks for the switch to be enabled. Neither call starts a refresh.
    s.requestLiveWeatherRefresh(false);
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync is off.");
    s.requestLiveWeatherRefresh(true);
    EXPECT_EQ(s.weatherLiveStatusText(), "Enable Live Sync to update from your local weather.");
    processEvents();
    EXPECT_TRUE(service_->started.empty());
}

TEST_F(LiveWeatherSyncTest, liveSyncKeptOnResumesAtStartUp)
{
    SettingsStore& first = launchWithService();
    first.setTheme(Theme::weather);
    WeatherParameters mine = first.weather();
    mine.sun.radius = 0.4f;
    first.setWeatherParameters(mine);
    setLiveSync(first, true);

    // Ends the first run before a new store is launched; the reference named first is not used
    // after this.
    quit();
    SettingsStore& s = launchWithService();
    EXPECT_TRUE(s.weather().liveSyncEnabled);
    EXPECT_EQ(s.weatherLiveStatusText(), "Live weather sync enabled. Fetching...");
    EXPECT_TRUE(s.isWeatherRefreshTimerActive());
    ASSERT_TRUE(s.weatherParamsBeforeLiveSync());
    // The user's radius comes back with the copy, and the copy still has its switch off although
    // the restored parameters have it on.
    EXPECT_EQ(s.weatherParamsBeforeLiveSync()->sun.radius, 0.4f);
    EXPECT_FALSE(s.weatherParamsBeforeLiveSync()->liveSyncEnabled);
    processEvents();
    // The new fake service counts from zero, so this is the second run alone. The requests made
    // during start-up share one slot and collapse into one start.
    EXPECT_EQ(service_->started.size(), 1u) << "one refresh, though the restore and start-up both asked";
}

TEST_F(LiveWeatherSyncTest, aSceneThatSwitchesLiveSyncOnSavesTheParametersFromBeforeTheScene)
{
    SettingsStore& s = launchWithService();
    WeatherParameters mine = s.weather();
    mine.rain.rate = 0.25f;
    s.setWeatherParameters(mine);

    SettingsValues sceneValues;
    // The scene brings the switch and a new rain rate in a single payload, so the order in which
    // the store handles them matters.
    sceneValues.weather.liveSyncEnabled = true;
    sceneValues.weather.rain.rate = 3.0f;
    s.applyScenePayload(captureScenePayload(sceneValues, Theme::weather));
    EXPECT_EQ(s.weather().rain.rate, 3.0f);
    ASSERT_TRUE(s.weatherParamsBeforeLiveSync());
    // 0.25 is the rate from before the scene. A copy taken after the scene's values went in would
    // hold 3.0, and switching off would then keep the scene's weather.
    EXPECT_EQ(s.weatherParamsBeforeLiveSync()->rain.rate, 0.25f);
}

TEST_F(LiveWeatherSyncTest, aRefreshOutlivingItsStoreReportsNothing)
{
    SettingsStore& s = launchWithService();
    setLiveSync(s, true);
    processEvents();
    // Fetched before quit and holding its own share, because the refresh has to outlive the store
    // for the calls below.
    std::shared_ptr<LiveWeatherRefresh> running = service_->started.at(0);
    quit();
    EXPECT_TRUE(running->isCancelled());
    // With the store gone there is nothing to read from, so the refresh answers with default
    // parameters. The two calls after this have no result to check; they must simply return.
    EXPECT_EQ(running->currentWeather(), WeatherParameters{});
    running->applyMappedWeather(WeatherParameters{});
    running->finish();
}

TEST_F(LiveWeatherSyncTest, theRefreshTimerRepeatsEveryMinute)
{
    EXPECT_EQ(SettingsStore::weatherLiveRefreshIntervalSeconds, 60);
    SettingsStore& s = launchWithService();
    setLiveSync(s, true);
    // Finds the timer as a QObject child of the store. A second QTimer below the store could make
    // this return the wrong one.
    const auto* timer = s.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // The constant is in seconds and QTimer counts milliseconds: 60 * 1000 = 60000.
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_FALSE(timer->isSingleShot());
}

} // namespace
} // namespace halcyonite::testing
