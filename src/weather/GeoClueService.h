#pragma once
// Whether GeoClue can answer on a bus. Its Qt plugin reports a missing
// service as an access error, which would read as "permission denied"; so
// the service is looked for first: running, or startable by the bus.

class QDBusConnection;

namespace halcyonite {

inline constexpr const char* geoClueServiceName = "org.freedesktop.GeoClue2";

bool isGeoClueReachable(const QDBusConnection& bus);

} // namespace halcyonite
