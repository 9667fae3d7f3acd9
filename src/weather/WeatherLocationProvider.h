#pragma once
// The device's approximate position, once per live-weather refresh, from a
// Qt Positioning source (GeoClue on the desktop).
//
// - The source is made on the first request, not before: nothing talks to
//   GeoClue while live sync is off. A factory makes it, so tests hand in an
//   NMEA log source or one of their own.
// - One request at a time: a second one fails with requestInProgress and
//   leaves the first alone.
// - Every request ends within the time-out (8 s), whatever the source does,
//   including a desktop agent that asks the user and never gets an answer;
//   the slot is always freed. A position that arrives later is ignored.
// - The source's errors: access refused is permissionDenied; a closed or
//   unknown source, no source at all, or a position that is not a finite,
//   valid coordinate is unavailable; the source's own time-out is timedOut.
// Results are delivered from the event loop, never inside requestLocation.
// Main thread only.

#include "weather/LocationError.h"
#include "weather/LocationSourceSettings.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <variant>

namespace halcyonite {

using LocationResult = std::variant<QGeoCoordinate, LocationError>;

class WeatherLocationProvider : public QObject {
    Q_OBJECT
public:
    // Makes the source with the given parent; null when there is none.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;
    using Callback = std::function<void(const LocationResult&)>;

    static constexpr std::chrono::milliseconds defaultTimeout{8000};

    explicit WeatherLocationProvider(SourceFactory factory, std::chrono::milliseconds timeout = defaultTimeout,
                                     QObject* parent = nullptr);
    ~WeatherLocationProvider() override;

    // The plugin the settings name, with its parameters; for GeoClue only
    // when the service is on the system bus.
    static SourceFactory pluginSource(LocationSourceSettings settings);

    void requestLocation(Callback done);

    bool isWaiting() const { return static_cast<bool>(pending_); }
    // Whether a source has been made yet.
    bool hasSource() const { return source_ != nullptr; }

private:
    void positionUpdated(const QGeoPositionInfo& info);
    void sourceError(QGeoPositionInfoSource::Error error);
    void finish(const LocationResult& result);
    static void deliverLater(QObject* context, Callback done, LocationResult result);

    SourceFactory factory_;
    std::chrono::milliseconds timeout_;
    QPointer<QGeoPositionInfoSource> source_;
    Callback pending_;
    QTimer timer_;
};

} // namespace halcyonite
