/*
 * Checks the two facts that make up a PowerState: whether the machine runs on battery, read from a
 * folder laid out like the kernel's power-supply class, and whether the power-saver profile is
 * active, asked over D-Bus. The folder tests write small trees into temporary directories. The
 * D-Bus tests start a private daemon, publish a fake profile service from the test thread and read
 * it from a second thread. One more test follows both facts through the cache, first by a
 * background refresh and then by a direct one.
 */
#include "platform/PowerSource.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <string>
#include <thread>

using halcyonite::platform::PowerSource;
using halcyonite::platform::PowerState;
using namespace std::chrono_literals;

namespace {

// A power-supply class folder: supply name → its attribute files.
using SupplyTree = std::map<std::string, std::map<std::string, std::string>>;

// Returns void because the ASSERT macros leave the function with a plain return. A failure
// therefore ends only this helper; the calling test carries on, already marked as failed.
void writeTree(const QString& root, const SupplyTree& tree)
{
    for (const auto& [supply, attributes] : tree) {
        const QString folder = root + "/" + QString::fromStdString(supply);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, value] : attributes) {
            QFile file(folder + "/" + QString::fromStdString(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(value + "\n")); // sysfs ends each value with a newline
        }
    }
}

} // namespace

TEST(PowerSource, ReadsBatteryStateFromTheSupplyTree)
{
    struct Case {
        const char* what;
        SupplyTree tree;
        bool onBattery;
    };
    // The answer is true only where a system battery says Discharging and no other supply is
    // online. With AC at online 0 and BAT0 discharging it is true; with ADP1 at online 1 the same
    // battery status gives false. A battery of scope Device belongs to a peripheral and does not
    // count.
    const Case cases[] = {
        {"adapter online while the battery charges",
         {{"AC", {{"type", "Mains"}, {"online", "1"}}}, {"BAT0", {{"type", "Battery"}, {"status", "Charging"}}}},
         false},
        {"adapter unplugged, battery discharging",
         {{"AC", {{"type", "Mains"}, {"online", "0"}}}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}},
         true},
        {"adapter online outweighs a battery that says discharging",
         {{"ADP1", {{"type", "Mains"}, {"online", "1"}}}, {"BAT1", {{"type", "Battery"}, {"status", "Discharging"}}}},
         false},
        {"USB-C charger online",
         {{"ucsi-source-psy-1", {{"type", "USB"}, {"online", "1"}}},
          {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}},
         false},
        {"battery full with the adapter unplugged a moment ago",
         {{"AC", {{"type", "Mains"}, {"online", "0"}}}, {"BAT0", {{"type", "Battery"}, {"status", "Full"}}}},
         false},
        {"only a mouse battery, discharging",
         {{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}}}},
         false},
        {"battery without any adapter entry",
         {{"BAT0", {{"type", "Battery"}, {"scope", "System"}, {"status", "Discharging"}}}},
         true},
        {"no supply at all (a desktop machine)", {}, false},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the supplies of the previous one from being read
        // again.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        writeTree(root.path(), c.tree);
        EXPECT_EQ(PowerSource::readOnBattery(root.path().toStdString()), c.onBattery) << c.what;
    }
    // A folder that does not exist reads as mains power, the same as an empty one.
    EXPECT_FALSE(PowerSource::readOnBattery("/nonexistent/power_supply"));
}

TEST(PowerSource, CacheFollowsABackgroundRefresh)
{
    QTemporaryDir root;
    writeTree(
        root.path(),
        {{"AC", {{"type", "Mains"}, {"online", "0"}}}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}});
    // Atomic because the background refresh may call the reader below from its own thread while
    // this one changes the value.
    std::atomic<bool> powerSaver{true};
    PowerSource source(root.path().toStdString(), [&] { return powerSaver.load(); });
    EXPECT_EQ(source.cachedState(), PowerState{}); // nothing read yet: mains, no saver

    source.refreshInBackground();
    // The deadline turns a refresh that never lands into a failed comparison below instead of a
    // test that hangs.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (source.cachedState() != PowerState{true, true} && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // The extra parentheses are needed: the preprocessor would otherwise take the comma inside the
    // braces as the start of another macro argument.
    EXPECT_EQ(source.cachedState(), (PowerState{true, true}));

    powerSaver = false;
    // The direct refresh returns the new state and also stores it, which the next line checks.
    EXPECT_EQ(source.refreshNow(), (PowerState{true, false}));
    EXPECT_EQ(source.cachedState(), (PowerState{true, false}));
}

// A stand-in for power-profiles-daemon on a private bus.
class FakePowerProfiles : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)
public:
    // Read afresh for each property request, so a test can change it between two reads.
    QString profile = "balanced";
    QString activeProfile() const { return profile; }
};

// Runs a bus daemon for one test and holds the connection on which the fake service is published.
// The reader uses a connection of its own, as a real client would.
class PowerProfilesBus : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // With --nofork the daemon stays the direct child of this process, so the kill in TearDown
        // reaches it. It prints its address as a line on standard output, which is read below.
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon_.waitForStarted());
        ASSERT_TRUE(daemon_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        service_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, "fake-ppd"));
        ASSERT_TRUE(service_->isConnected());
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when there may be no service
        // connection yet.
        if (service_)
            QDBusConnection::disconnectFromBus("fake-ppd");
        QDBusConnection::disconnectFromBus("reader");
        daemon_.kill();
        daemon_.waitForFinished();
    }

    void publish(FakePowerProfiles& fake)
    {
        // The object goes up before the name is claimed, so that nobody can find the service while
        // it is still without its object.
        ASSERT_TRUE(service_->registerObject("/net/hadess/PowerProfiles", &fake, QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service_->registerService("net.hadess.PowerProfiles"));
    }

    // Reads from another connection on another thread, while this thread
    // keeps serving the fake.
    bool readPowerSaver()
    {
        const QDBusConnection reader = QDBusConnection::connectToBus(address_, "reader");
        // The read blocks until the reply comes, and the fake replies from this thread's event
        // loop. Called directly here, it would wait for itself until the 3000 ms ran out.
        auto result = std::async(std::launch::async, [&] { return PowerSource::readPowerSaver(reader, 3000ms); });
        // Each round waits 1 ms for the result and then handles pending events, which is when the
        // fake gets to answer.
        while (result.wait_for(1ms) != std::future_status::ready)
            QCoreApplication::processEvents();
        return result.get();
    }

    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> service_;
};

TEST_F(PowerProfilesBus, PowerSaverProfileMeansLowPowerMode)
{
    FakePowerProfiles fake;
    publish(fake);
    fake.profile = "power-saver";
    EXPECT_TRUE(readPowerSaver());
    fake.profile = "balanced";
    EXPECT_FALSE(readPowerSaver());
    fake.profile = "performance";
    EXPECT_FALSE(readPowerSaver());
}

TEST_F(PowerProfilesBus, NoDaemonMeansNoLowPowerMode)
{
    // The bus works but nobody owns the service name, so the failed request must read as false.
    EXPECT_FALSE(readPowerSaver());
}

TEST(PowerSource, DisconnectedBusMeansNoLowPowerMode)
{
    // There is no socket at this path, so the connection object exists but is not connected.
    const QDBusConnection nowhere = QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "nowhere");
    EXPECT_FALSE(PowerSource::readPowerSaver(nowhere, 100ms));
    QDBusConnection::disconnectFromBus("nowhere");
}

#include "power_source_test.moc"
