#pragma once
// Why the location provider gave no position, and the text the status line
// shows for it.

#include <QString>

namespace halcyonite {

enum class LocationError { permissionDenied, unavailable, requestInProgress, timedOut };

inline QString describe(LocationError error)
{
    switch (error) {
    case LocationError::permissionDenied:
        return QStringLiteral(
            "Location permission is denied. Enable location access for Halcyonite in System Settings.");
    case LocationError::unavailable: return QStringLiteral("Your location is currently unavailable.");
    case LocationError::requestInProgress: return QStringLiteral("A location request is already in progress.");
    case LocationError::timedOut: return QStringLiteral("Location request timed out.");
    }
    return QStringLiteral("Your location is currently unavailable.");
}

} // namespace halcyonite
