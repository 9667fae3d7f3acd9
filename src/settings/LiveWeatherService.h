#pragma once
// Live weather as the settings store sees it. The store owns the switch
// (weather.liveSyncEnabled), the parameters saved when live sync took over,
// the one-minute refresh timer, the status line and the one refresh that may
// be running. What a refresh does (locate the user, fetch the current
// conditions, turn them into weather parameters) is the live-weather
// subsystem's, behind LiveWeatherService.
//
// A refresh reports through the LiveWeatherRefresh it is handed, on the main
// thread: the status line, the new parameters, and finally finish(). Once the store has cancelled it (live sync switched off,
// or the store destroyed) or it has finished, everything it reports is
// dropped, so a late answer can never overwrite the parameters that were put
// back when live sync was switched off.

#include "settings/WeatherParameters.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>

namespace halcyonite {

class SettingsStore;

class LiveWeatherRefresh {
public:
    explicit LiveWeatherRefresh(SettingsStore& store);

    // The weather parameters as they stand now; the defaults once the store
    // is gone.
    WeatherParameters currentWeather() const;

    void setStatusText(const QString& text);
    // Puts the parameters mapped from the current conditions into the
    // weather record, keeping what live weather never decides: the live-sync
    // switch and the seven rain-splash settings stay as the user set them.
    // Then the time of the last update is now.
    void applyMappedWeather(const WeatherParameters& mapped);
    // Ends the refresh: the store may start the next one.
    void finish();

    // Live sync was switched off or the store is gone: stop and report nothing.
    bool isCancelled() const { return cancelled_ || !store_; }
    bool isFinished() const { return finished_; }

    // The store's side.
    void cancel() { cancelled_ = true; }

private:
    bool reporting() const { return !finished_ && !isCancelled(); }

    QPointer<SettingsStore> store_;
    bool cancelled_ = false;
    bool finished_ = false;
};

class LiveWeatherService {
public:
    virtual ~LiveWeatherService() = default;

    // Starts one refresh on the main thread. It may finish at once or later;
    // the store starts no other refresh until it has.
    virtual void startRefresh(std::shared_ptr<LiveWeatherRefresh> refresh) = 0;
};

} // namespace halcyonite
