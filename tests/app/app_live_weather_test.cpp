// The application's settings store refreshes live weather for real: the
// lifecycle hands it the live-weather sync, configured from the settings file.

#include "app/ApplicationLifecycle.h"
#include "platform/SettingsFile.h"
#include "support/TempHome.h"
#include "weather/LocationSourceSettings.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace halcyonite {
namespace {

TEST(AppLiveWeather, theStoreOfTheApplicationFetchesWithThePositionSourceOfTheSettings)
{
    test::TempHome home;
    platform::SettingsFile defaults(home.configHome().toStdString() + "/settings.plist");
    defaults.setString(weatherLocationSourceKey, R"({"plugin":"no-such-positioning-plugin","parameters":{}})");
    ApplicationLifecycle::Dependencies dependencies;
    dependencies.settingsFile = &defaults;
    ApplicationLifecycle lifecycle(std::move(dependencies));
    SettingsStore& store = lifecycle.settingsStore();

    WeatherParameters weather = store.weather();
    weather.liveSyncEnabled = true;
    store.setWeatherParameters(weather);
    EXPECT_EQ(store.weatherLiveStatusText(), QStringLiteral("Live weather sync enabled. Fetching..."));

    QEventLoop loop;
    QObject::connect(&store, &SettingsStore::weatherLiveStatusTextChanged, &loop, [&] {
        if (store.weatherLiveStatusText().startsWith(QStringLiteral("Live weather update failed")))
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(store.weatherLiveStatusText(),
              QStringLiteral("Live weather update failed: Your location is currently unavailable."));
    EXPECT_FALSE(store.isWeatherRefreshRunning());
}

} // namespace
} // namespace halcyonite
