// Looking for GeoClue before asking it, on a message bus of the test's own
// (a real dbus-daemon): absent, then present once a connection owns its name.

#include "weather/GeoClueService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <gtest/gtest.h>

namespace halcyonite {
namespace {

// Asks isGeoClueReachable about a private bus before and after a second connection takes GeoClue's
// name, then about a bus that cannot be opened. The daemon must have printed its address before a
// connection can be made.
TEST(GeoClueService, foundOnlyWhenTheBusHasIt)
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon.waitForStarted(10000)) << "dbus-daemon is not installed";
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    // The daemon prints the address with a line break, which would otherwise become part of it.
    const QString address = QString::fromUtf8(daemon.readLine().trimmed());

    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("weather-test-reader"));
        ASSERT_TRUE(bus.isConnected());
        EXPECT_FALSE(isGeoClueReachable(bus));

        QDBusConnection owner = QDBusConnection::connectToBus(address, QStringLiteral("weather-test-owner"));
        ASSERT_TRUE(owner.registerService(QString::fromLatin1(geoClueServiceName)));
        EXPECT_TRUE(isGeoClueReachable(bus));
    }
    // Qt keeps a named connection open until it is disconnected by name, so the block ending is
    // not enough. Both are closed before their daemon is killed.
    QDBusConnection::disconnectFromBus(QStringLiteral("weather-test-reader"));
    QDBusConnection::disconnectFromBus(QStringLiteral("weather-test-owner"));
    daemon.kill();
    daemon.waitForFinished(5000);
}

TEST(GeoClueService, noBusIsNoGeoClue)
{
    QDBusConnection bus =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("weather-no-bus"));
    // The failed connect still returns a connection object, just an unconnected one, and the
    // answer must be false.
    EXPECT_FALSE(isGeoClueReachable(bus));
    QDBusConnection::disconnectFromBus(QStringLiteral("weather-no-bus"));
}

} // namespace
} // namespace halcyonite
