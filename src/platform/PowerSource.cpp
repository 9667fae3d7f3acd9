/*
 * Tells whether the machine runs on battery and whether the power-saver profile is active.
 * refreshNow() does the slow reads and stores both flags, while cachedState() only loads them.
 * refreshInBackground() hands the same work to one worker thread, started on first use and steered
 * by two flags under a mutex and a condition variable.
 */
#include "platform/PowerSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

namespace halcyonite::platform {

namespace {

namespace fs = std::filesystem;

constexpr auto profilesService = "net.hadess.PowerProfiles";
constexpr auto profilesPath = "/net/hadess/PowerProfiles";
constexpr auto profilesInterface = "net.hadess.PowerProfiles";
constexpr std::chrono::milliseconds busTimeout{500};

// The first line of a sysfs attribute, without trailing white space; empty
// when it cannot be read.
std::string attribute(const fs::path& supply, const char* name)
{
    // A missing attribute leaves the line empty, so the comparisons in readOnBattery() do not
    // match.
    std::ifstream in(supply / name);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
        line.pop_back();
    return line;
}

bool isExternalSupply(std::string_view type)
{
    // Mains adapters, USB ports of every flavour ("USB", "USB_C", "USB_PD",
    // …) and wireless chargers feed the machine.
    return type == "Mains" || type.starts_with("USB") || type == "Wireless";
}

} // namespace

PowerSource::PowerSource(std::string supplyRoot, LowPowerReader readLowPower)
    : supplyRoot_(std::move(supplyRoot)), readLowPower_(std::move(readLowPower))
{
    // An empty reader selects the system bus query; a given one replaces it.
    if (!readLowPower_)
        readLowPower_ = [] { return readPowerSaver(QDBusConnection::systemBus(), busTimeout); };
}

PowerSource::~PowerSource()
{
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep. The join below waits for a refresh in progress, which still uses the
        // members.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (refresher_.joinable())
        refresher_.join();
}

PowerState PowerSource::cachedState() const
{
    // Two separate loads: a refresh in between can pair an old flag with a new one.
    return {onBattery_.load(), lowPowerMode_.load()};
}

void PowerSource::refreshInBackground()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        // A flag and not a queue: several requests before the worker wakes lead to one refresh.
        refreshRequested_ = true;
        if (!refresher_.joinable())
            refresher_ = std::thread([this] { runRefresher(); });
    }
    wake_.notify_one();
}

PowerState PowerSource::refreshNow()
{
    const PowerState state{readOnBattery(supplyRoot_), readLowPower_()};
    onBattery_.store(state.onBattery);
    lowPowerMode_.store(state.lowPowerMode);
    return state;
}

void PowerSource::runRefresher()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return refreshRequested_ || stopping_; });
        if (stopping_)
            return;
        // Cleared before the reads, so a request that arrives during them triggers another round.
        // The mutex is released meanwhile, so refreshInBackground() does not wait for the files or
        // the bus.
        refreshRequested_ = false;
        lock.unlock();
        refreshNow();
        lock.lock();
    }
}

// One external supply that is online decides for mains, whatever the batteries say. With a
// discharging battery, a Mains entry whose online is 1 gives false and one whose online is 0 gives
// true, in either order of the entries.
bool PowerSource::readOnBattery(const std::string& supplyRoot)
{
    std::error_code error;
    fs::directory_iterator entries(supplyRoot, error);
    if (error)
        return false; // no supply information: treat as mains
    bool dischargingBattery = false;
    for (const fs::directory_entry& entry : entries) {
        const fs::path supply = entry.path();
        const std::string type = attribute(supply, "type");
        if (isExternalSupply(type)) {
            if (attribute(supply, "online") == "1")
                return false;
        } else if (type == "Battery" && attribute(supply, "scope") != "Device") {
            // Batteries of scope Device, those of peripherals, do not get here. One discharging
            // battery among several is enough.
            dischargingBattery = dischargingBattery || attribute(supply, "status") == "Discharging";
        }
    }
    return dischargingBattery;
}

bool PowerSource::readPowerSaver(const QDBusConnection& bus, std::chrono::milliseconds timeout)
{
    if (!bus.isConnected())
        return false;
    // Ask only a daemon that is running; starting one on demand is the
    // system's decision, not ours.
    const QDBusConnectionInterface* busInterface = bus.interface();
    if (!busInterface || !busInterface->isServiceRegistered(QString::fromLatin1(profilesService)).value())
        return false;
    QDBusMessage get =
        QDBusMessage::createMethodCall(QString::fromLatin1(profilesService), QString::fromLatin1(profilesPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(profilesInterface) << QStringLiteral("ActiveProfile");
    // Covers a daemon that leaves the bus between the check above and this call.
    get.setAutoStartService(false);
    const QDBusMessage reply = bus.call(get, QDBus::Block, int(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps the property in a D-Bus variant, which is unwrapped before the
    // comparison.
    const QVariant value = reply.arguments().front().value<QDBusVariant>().variant();
    return value.toString() == QLatin1String("power-saver");
}

} // namespace halcyonite::platform
