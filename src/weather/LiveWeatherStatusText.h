#pragma once
// The status lines a live-weather refresh writes into the settings store.

#include "weather/CurrentWeatherConditions.h"

#include <QString>

namespace halcyonite {

inline const QString fetchingLocalWeatherText = QStringLiteral("Fetching local weather...");

// A temperature as a whole number of degrees: halves rounded away from zero,
// no sign on zero (-0.4 reads "0", -0.5 reads "-1"). Any finite value prints,
// however large; the number is never squeezed through an integer type.
QString wholeDegreesText(double celsius);

// "Synced: " + condition name + " • " + whole degrees + "C".
QString syncedStatusText(const CurrentWeatherConditions& conditions);

// "Live weather update failed: " + the error's description.
QString failedStatusText(const QString& description);

// Whether a status line is the one a failed refresh wrote: the weather
// panel shows that one, so a denied or missing location is not silent.
bool isFailedStatusText(const QString& text);

} // namespace halcyonite
