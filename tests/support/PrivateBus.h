#pragma once
// A D-Bus message bus of the test's own (a dbus-daemon it starts), standing
// in for the system or session bus: the test owns the service names on it and
// speaks for logind, the screensaver or a desktop shell.

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace halcyonite::test {

// A private message bus for the life of the object.
class PrivateBus {
public:
    // Services installed on the machine (xfconfd, GVfs...) start on demand,
    // as on a session bus, unless the test wants only its own peers there: a
    // test that speaks for xfconf itself would otherwise find the real daemon
    // started in its place, holding the name it means to own.
    enum class Installed { start, absent };

    explicit PrivateBus(Installed installed = Installed::start)
    {
        QStringList arguments{QStringLiteral("--session")};
        if (installed == Installed::absent) {
            // The session bus's rules without its service folders.
            QFile config(configFolder_.filePath(QStringLiteral("bus.conf")));
            if (config.open(QIODevice::WriteOnly))
                config.write("<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                             "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
            config.close();
            arguments = {QStringLiteral("--config-file=") + config.fileName()};
        }
        daemon_.start(QStringLiteral("dbus-daemon"),
                      arguments + QStringList{QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool ok() const { return !address_.isEmpty(); }
    // For the tools a test runs on this bus (DBUS_SESSION_BUS_ADDRESS).
    QString address() const { return address_; }

    QDBusConnection connect(const QString& name)
    {
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QTemporaryDir configFolder_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace halcyonite::test
