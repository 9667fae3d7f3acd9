#pragma once
// Which position source live weather asks: a Qt Positioning plugin by name
// and its parameters. By default GeoClue, identified by the application's
// desktop-entry id (GeoClue's agent shows it when it asks the user), with
// the non-satellite methods for a coarse fix. Tests name the "nmea" plugin
// with "nmea.source" set to a log file.
//
// Kept in the user defaults under "weather_location_source_v1" as JSON:
//   {"plugin":"geoclue2","parameters":{"desktopId":"halcyonite"}}
// A missing or unreadable value means the default.

#include <QString>
#include <QVariantMap>

#include <optional>
#include <string_view>

namespace halcyonite {

namespace platform {
class SettingsFile;
}

inline constexpr std::string_view weatherLocationSourceKey = "weather_location_source_v1";

struct LocationSourceSettings {
    QString plugin = QStringLiteral("geoclue2");
    QVariantMap parameters{{QStringLiteral("desktopId"), QStringLiteral("halcyonite")}};

    static LocationSourceSettings read(const platform::SettingsFile& defaults);
    // Nothing for text that is not the JSON above.
    static std::optional<LocationSourceSettings> fromJson(std::string_view json);
};

} // namespace halcyonite
