// SettingsStore: the weather record's live-sync switch, the one-minute
// refresh timer and the one refresh that may run at a time. What a refresh
// fetches is the LiveWeatherService's business.

#include "settings/LiveWeatherService.h"
#include "settings/SettingsStore.h"
#include "settings/WeatherBackupCoding.h"

#include "platform/SettingsFile.h"

#include <QTimer>

namespace halcyonite {

LiveWeatherRefresh::LiveWeatherRefresh(SettingsStore& store) : store_(&store) {}

WeatherParameters LiveWeatherRefresh::currentWeather() const
{
    return store_ ? store_->weather() : WeatherParameters{};
}

void LiveWeatherRefresh::setStatusText(const QString& text)
{
    if (reporting())
        store_->setWeatherLiveStatusText(text);
}

void LiveWeatherRefresh::applyMappedWeather(const WeatherParameters& mapped)
{
    if (!reporting())
        return;
    const WeatherParameters& current = store_->weather();
    WeatherParameters next = mapped;
    next.liveSyncEnabled = current.liveSyncEnabled;
    next.rain.splashEnabled = current.rain.splashEnabled;
    next.rain.splash = current.rain.splash;
    next.rain.splashSize = current.rain.splashSize;
    next.rain.splashSpread = current.rain.splashSpread;
    next.rain.splashVerticalSpread = current.rain.splashVerticalSpread;
    next.rain.splashSpeed = current.rain.splashSpeed;
    next.rain.splashGravity = current.rain.splashGravity;
    store_->setWeatherParameters(next);
    store_->setWeatherLiveLastUpdatedAt(QDateTime::currentDateTimeUtc());
}

void LiveWeatherRefresh::finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (store_)
        store_->liveWeatherRefreshFinished(this);
}

void SettingsStore::setWeatherParameters(const WeatherParameters& weather)
{
    const WeatherParameters old = values_.weather;
    publish(values_.weather, weather, &SettingsStore::weatherChanged);
    const WeatherParameters now = values_.weather;
    weatherDidChange(old, now);
    buildSettingsSnapshot();
}

void SettingsStore::weatherDidChange(const WeatherParameters& old, const WeatherParameters& now)
{
    if (old.liveSyncEnabled == now.liveSyncEnabled)
        return;
    if (now.liveSyncEnabled)
        startLiveWeatherSync();
    else
        stopLiveWeatherSync();
}

void SettingsStore::startLiveWeatherSync()
{
    // At start-up the restored parameters are the live ones; the user's own
    // were saved when live sync was switched on.
    std::optional<WeatherParameters> saved;
    if (isBootstrapping_)
        saved = savedWeatherBackup();
    WeatherParameters before = saved ? *saved : values_.weather;
    before.liveSyncEnabled = false;
    weatherParamsBeforeLiveSync_ = before;
    if (!isBootstrapping_)
        persistWeatherBackup();
    setWeatherLiveStatusText(liveSyncStartedText);
    startWeatherRefreshTimer();
    requestLiveWeatherRefresh(false);
}

void SettingsStore::stopLiveWeatherSync()
{
    cancelLiveWeatherRefresh();
    if (weatherLiveRefreshTimer_) {
        weatherLiveRefreshTimer_->stop();
        weatherLiveRefreshTimer_->deleteLater();
        weatherLiveRefreshTimer_ = nullptr;
    }
    setWeatherLiveStatusText(liveSyncOffText);
    defaults_.remove(weatherParamsBeforeLiveSyncKey);
    if (!weatherParamsBeforeLiveSync_)
        return;
    // Forgotten before it is written back, so the write cannot find it again.
    WeatherParameters before = *weatherParamsBeforeLiveSync_;
    weatherParamsBeforeLiveSync_.reset();
    before.liveSyncEnabled = false;
    // Splashes stay editable while live weather runs (it never sets them):
    // the user's edits made meanwhile are kept, not the values saved before.
    const WeatherRainParameters& now = values_.weather.rain;
    before.rain.splashEnabled = now.splashEnabled;
    before.rain.splash = now.splash;
    before.rain.splashSize = now.splashSize;
    before.rain.splashSpread = now.splashSpread;
    before.rain.splashVerticalSpread = now.splashVerticalSpread;
    before.rain.splashSpeed = now.splashSpeed;
    before.rain.splashGravity = now.splashGravity;
    setWeatherParameters(before);
}

std::optional<WeatherParameters> SettingsStore::savedWeatherBackup() const
{
    const auto data = defaults_.dataValue(weatherParamsBeforeLiveSyncKey);
    if (!data)
        return std::nullopt;
    return decodeWeatherBackup(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

void SettingsStore::persistWeatherBackup()
{
    if (!weatherParamsBeforeLiveSync_)
        return;
    // Not finite numbers cannot be written; the copy in memory still serves.
    if (const auto encoded = encodeWeatherBackup(*weatherParamsBeforeLiveSync_))
        writeSettingData(weatherParamsBeforeLiveSyncKey, *encoded);
}

void SettingsStore::startWeatherRefreshTimer()
{
    if (weatherLiveRefreshTimer_) {
        weatherLiveRefreshTimer_->stop();
        weatherLiveRefreshTimer_->deleteLater();
    }
    weatherLiveRefreshTimer_ = new QTimer(this);
    weatherLiveRefreshTimer_->setInterval(weatherLiveRefreshIntervalSeconds * 1000);
    weatherLiveRefreshTimer_->setTimerType(Qt::CoarseTimer);
    connect(weatherLiveRefreshTimer_, &QTimer::timeout, this, &SettingsStore::weatherRefreshTimerFired);
    weatherLiveRefreshTimer_->start();
}

bool SettingsStore::isWeatherRefreshTimerActive() const
{
    return weatherLiveRefreshTimer_ && weatherLiveRefreshTimer_->isActive();
}

void SettingsStore::weatherRefreshTimerFired()
{
    // Queued with the store as context: dropped if the store is gone.
    QMetaObject::invokeMethod(
        this, [this] { requestLiveWeatherRefresh(false); }, Qt::QueuedConnection);
}

void SettingsStore::requestLiveWeatherRefresh(bool requested)
{
    if (!values_.weather.liveSyncEnabled) {
        if (requested)
            setWeatherLiveStatusText(liveSyncNeededText);
        return;
    }
    if (weatherLiveRefreshTask_ || !services_.liveWeather)
        return;
    auto refresh = std::make_shared<LiveWeatherRefresh>(*this);
    weatherLiveRefreshTask_ = refresh;
    // The refresh starts from the event loop, after the change that asked
    // for it has finished; one cancelled meanwhile never starts.
    QMetaObject::invokeMethod(
        this,
        [this, refresh] {
            if (!refresh->isCancelled())
                services_.liveWeather->startRefresh(refresh);
        },
        Qt::QueuedConnection);
}

void SettingsStore::liveWeatherRefreshFinished(const LiveWeatherRefresh* refresh)
{
    if (weatherLiveRefreshTask_.get() == refresh)
        weatherLiveRefreshTask_.reset();
}

void SettingsStore::cancelLiveWeatherRefresh()
{
    if (!weatherLiveRefreshTask_)
        return;
    weatherLiveRefreshTask_->cancel();
    weatherLiveRefreshTask_.reset();
}

} // namespace halcyonite
