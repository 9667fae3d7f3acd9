/*
 * Runs a refresh as a chain of callbacks: startRefresh() asks for a location, locationArrived()
 * asks for the forecast there, and conditionsArrived() stores the mapped result. The refresh is
 * passed along by shared pointer, and both arrival steps check for cancellation before they report
 * anything to it. The state shared between refreshes is the slot in locating_, which lets a new
 * refresh replace a cancelled one that still waits for its location.
 */
#include "weather/LiveWeatherSync.h"

#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "weather/LiveWeatherStatusText.h"
#include "weather/WeatherConditionMapping.h"

namespace halcyonite {

LiveWeatherSync::Options LiveWeatherSync::Options::fromDefaults(const platform::SettingsFile& defaults)
{
    Options options;
    options.location = LocationSourceSettings::read(defaults);
    // A refused base is handed on as it stands: the client refuses it again
    // on every fetch, sends nothing and says why in the status line.
    const auto base =
        platform::ServiceBaseUrl::read(defaults, platform::ServiceBaseUrl::weatherForecastKey, forecastBaseUrlDefault);
    options.forecast.baseUrl = base
        ? *base
        : QString::fromStdString(defaults.stringValue(platform::ServiceBaseUrl::weatherForecastKey).value_or(""));
    return options;
}

LiveWeatherSync::LiveWeatherSync(Options options)
{
    auto source = options.locationSource ? std::move(options.locationSource)
                                         : WeatherLocationProvider::pluginSource(options.location);
    locationProvider_ = std::make_unique<WeatherLocationProvider>(std::move(source), options.locationTimeout);
    // The client keeps a reference to network_, so network_ has to outlive it.
    forecastClient_ = std::make_unique<OpenMeteoWeatherClient>(network_, std::move(options.forecast));
}

// The provider and the client go first: their pending answers die with them.
LiveWeatherSync::~LiveWeatherSync()
{
    forecastClient_.reset();
    locationProvider_.reset();
}

void LiveWeatherSync::startRefresh(std::shared_ptr<LiveWeatherRefresh> refresh)
{
    refresh->setStatusText(fetchingLocalWeatherText);
    // The provider's timer is not restarted here, so the new refresh gets only the time left: with
    // an 8 s timeout and a takeover after 5 s, that is 3 s.
    if (locating_ && *locating_ && (*locating_)->isCancelled() && locationProvider_->isWaiting()) {
        (*locating_)->finish();
        *locating_ = std::move(refresh);
        return;
    }
    // Each request gets a slot of its own, so a queued answer still finds its refresh after
    // locating_ has moved on to another slot.
    auto slot = std::make_shared<std::shared_ptr<LiveWeatherRefresh>>(std::move(refresh));
    locating_ = slot;
    locationProvider_->requestLocation([this, slot](const LocationResult& location) {
        // Emptying the slot also makes the takeover test in startRefresh() fail, as this refresh
        // is past its location wait.
        auto waiting = std::move(*slot);
        slot->reset();
        if (waiting)
            locationArrived(waiting, location);
    });
}

void LiveWeatherSync::locationArrived(const std::shared_ptr<LiveWeatherRefresh>& refresh,
                                      const LocationResult& location)
{
    if (refresh->isCancelled()) {
        refresh->finish();
        return;
    }
    if (const auto* error = std::get_if<LocationError>(&location)) {
        fail(refresh, describe(*error));
        return;
    }
    const auto& coordinate = std::get<QGeoCoordinate>(location);
    // The callback captures the refresh alone, not this; conditionsArrived() is static and needs
    // no other state.
    forecastClient_->fetchCurrentWeather(
        coordinate.latitude(), coordinate.longitude(),
        [refresh](const ForecastResult& result) { conditionsArrived(refresh, result); });
}

void LiveWeatherSync::conditionsArrived(const std::shared_ptr<LiveWeatherRefresh>& refresh,
                                        const ForecastResult& result)
{
    if (refresh->isCancelled()) {
        refresh->finish();
        return;
    }
    if (const auto* error = std::get_if<ForecastError>(&result)) {
        fail(refresh, error->description);
        return;
    }
    const auto& conditions = std::get<CurrentWeatherConditions>(result);
    refresh->applyMappedWeather(mapConditionsToWeatherParameters(conditions));
    refresh->setStatusText(syncedStatusText(conditions));
    refresh->finish();
}

void LiveWeatherSync::fail(const std::shared_ptr<LiveWeatherRefresh>& refresh, const QString& description)
{
    refresh->setStatusText(failedStatusText(description));
    refresh->finish();
}

} // namespace halcyonite
