/*
 * Asks the bus daemon about one service name with up to two blocking calls: is it running now, and
 * if not, could the bus start it on demand.
 */
#include "weather/GeoClueService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace halcyonite {

bool isGeoClueReachable(const QDBusConnection& bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QString::fromLatin1(geoClueServiceName);
    const QDBusReply<bool> running = bus.interface()->isServiceRegistered(name);
    if (running.isValid() && running.value())
        return true;
    const QDBusReply<QStringList> startable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    // A failed call counts as not startable, so the answer is false.
    return startable.isValid() && startable.value().contains(name);
}

} // namespace halcyonite
