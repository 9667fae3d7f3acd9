#pragma once
// The live-weather refresh the settings store runs once a minute while live
// sync is on: locate the user, fetch the current conditions there, turn them
// into weather parameters and hand those to the store.
//
//   status "Fetching local weather..."
//   location (WeatherLocationProvider, at most 8 s)
//   conditions (OpenMeteoWeatherClient, at most 60 s)
//   parameters (mapConditionsToWeatherParameters) -> the store
//   status "Synced: Rain • 13C"
// Any failure leaves the parameters alone and sets "Live weather update
// failed: " + what went wrong. The refresh ends (finish()) on every path.
// A refresh the store cancelled meanwhile (live sync switched off) reports
// nothing when its wait ends. When live sync comes back on while such a
// refresh still waits for the location, the new refresh takes over that
// request instead of being refused with "already in progress".
//
// Settings, read from the user defaults once:
//   "weather_forecast_base_url"  base URL of the forecast service, read by
//                                platform::ServiceBaseUrl (https only);
//                                default "https://api.open-meteo.com"
//   "weather_location_source_v1" the position source (LocationSourceSettings)

#include "settings/LiveWeatherService.h"
#include "weather/LocationSourceSettings.h"
#include "weather/OpenMeteoWeatherClient.h"
#include "weather/WeatherLocationProvider.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace halcyonite {

namespace platform {
class SettingsFile;
}

class LiveWeatherSync final : public LiveWeatherService {
public:
    struct Options {
        // Makes the position source; by default the plugin of `location`.
        WeatherLocationProvider::SourceFactory locationSource;
        LocationSourceSettings location;
        std::chrono::milliseconds locationTimeout = WeatherLocationProvider::defaultTimeout;
        OpenMeteoWeatherClient::Options forecast;

        static Options fromDefaults(const platform::SettingsFile& defaults);
    };

    explicit LiveWeatherSync(Options options);
    ~LiveWeatherSync() override;

    void startRefresh(std::shared_ptr<LiveWeatherRefresh> refresh) override;

    WeatherLocationProvider& locationProvider() { return *locationProvider_; }

private:
    void locationArrived(const std::shared_ptr<LiveWeatherRefresh>& refresh, const LocationResult& location);
    static void conditionsArrived(const std::shared_ptr<LiveWeatherRefresh>& refresh, const ForecastResult& result);
    static void fail(const std::shared_ptr<LiveWeatherRefresh>& refresh, const QString& description);

    // The refresh the pending location request answers; shared with that
    // request's callback, so a new refresh can take it over.
    std::shared_ptr<std::shared_ptr<LiveWeatherRefresh>> locating_;

    QNetworkAccessManager network_;
    std::unique_ptr<WeatherLocationProvider> locationProvider_;
    std::unique_ptr<OpenMeteoWeatherClient> forecastClient_;
};

} // namespace halcyonite
