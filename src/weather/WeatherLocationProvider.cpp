/*
 * Answers one location request at a time from a position source that is made on first use and then
 * kept. pending_ holds the waiting callback and marks a request as open; a position, a source
 * error or the timer closes it through finish(), whichever comes first. Answers and refusals alike
 * pass through deliverLater(), so a callback runs from the event loop and not inside
 * requestLocation().
 */
#include "weather/WeatherLocationProvider.h"

#include "weather/GeoClueService.h"

#include <QDBusConnection>

#include <cmath>

namespace halcyonite {

WeatherLocationProvider::WeatherLocationProvider(SourceFactory factory, std::chrono::milliseconds timeout,
                                                 QObject* parent)
    : QObject(parent), factory_(std::move(factory)), timeout_(timeout)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { finish(LocationError::timedOut); });
}

WeatherLocationProvider::~WeatherLocationProvider()
{
    // Answers already queued need no handling here: their context is this object, and Qt drops
    // them with it.
    pending_ = nullptr;
}

WeatherLocationProvider::SourceFactory WeatherLocationProvider::pluginSource(LocationSourceSettings settings)
{
    // The settings are captured by value, as the factory may be called long after pluginSource()
    // has returned, and again after a source closes.
    return [settings](QObject* parent) -> QGeoPositionInfoSource* {
        if (settings.plugin == QLatin1String("geoclue2") && !isGeoClueReachable(QDBusConnection::systemBus()))
            return nullptr;
        QGeoPositionInfoSource* source =
            QGeoPositionInfoSource::createSource(settings.plugin, settings.parameters, parent);
        if (source)
            source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
        return source;
    };
}

void WeatherLocationProvider::deliverLater(QObject* context, Callback done, LocationResult result)
{
    QMetaObject::invokeMethod(
        context, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

void WeatherLocationProvider::requestLocation(Callback done)
{
    if (pending_) {
        deliverLater(this, std::move(done), LocationError::requestInProgress);
        return;
    }
    // A factory that returned null is asked again on the next request, so a service that appears
    // later is picked up.
    if (!source_ && factory_) {
        source_ = factory_(this);
        if (source_) {
            connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &WeatherLocationProvider::positionUpdated);
            connect(source_, &QGeoPositionInfoSource::errorOccurred, this, &WeatherLocationProvider::sourceError);
        }
    }
    if (!source_) {
        deliverLater(this, std::move(done), LocationError::unavailable);
        return;
    }
    // Has to be set before requestUpdate(): positionUpdated() and sourceError() drop an answer
    // that finds no pending callback.
    pending_ = std::move(done);
    timer_.start(timeout_);
    // The source may answer inside this call (a cached fix, an immediate
    // error); finish() then hands the answer to the event loop all the same.
    source_->requestUpdate(int(timeout_.count()));
}

void WeatherLocationProvider::positionUpdated(const QGeoPositionInfo& info)
{
    if (!pending_)
        return; // no request waits: a late or unasked-for position
    const QGeoCoordinate coordinate = info.coordinate();
    const bool usable = info.isValid() && coordinate.isValid() && std::isfinite(coordinate.latitude())
        && std::isfinite(coordinate.longitude());
    if (usable)
        finish(QGeoCoordinate(coordinate.latitude(), coordinate.longitude()));
    else
        finish(LocationError::unavailable);
}

void WeatherLocationProvider::sourceError(QGeoPositionInfoSource::Error error)
{
    if (error == QGeoPositionInfoSource::NoError)
        return;
    if (error == QGeoPositionInfoSource::ClosedError || error == QGeoPositionInfoSource::UnknownSourceError) {
        // A source that closed (GeoClue restarted, the log ended) is made
        // anew for the next request.
        if (source_) {
            // The source may be emitting this very signal, so it is not deleted on the spot;
            // disconnecting keeps its further signals from arriving in the meantime.
            source_->disconnect(this);
            source_->deleteLater();
            source_ = nullptr;
        }
    }
    if (!pending_)
        return;
    switch (error) {
    case QGeoPositionInfoSource::AccessError: finish(LocationError::permissionDenied); break;
    case QGeoPositionInfoSource::UpdateTimeoutError: finish(LocationError::timedOut); break;
    default: finish(LocationError::unavailable); break;
    }
}

void WeatherLocationProvider::finish(const LocationResult& result)
{
    timer_.stop();
    if (!pending_)
        return;
    // Emptied before delivery, so a second answer finds nothing to do and the callback can itself
    // start a new request.
    Callback done = std::move(pending_);
    pending_ = nullptr;
    deliverLater(this, std::move(done), result);
}

} // namespace halcyonite
