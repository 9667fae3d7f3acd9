#pragma once
// Whether the machine runs on battery and whether the user asked for a
// power-saving profile. The engine plans cheaper frames in either case.
//
// On battery: no external supply (mains, USB, wireless charger) under
// /sys/class/power_supply reports itself online, and a system battery reports
// "Discharging". Peripheral batteries (a mouse, a headset) do not count, and a
// machine without any supply information counts as on mains.
//
// Low-power mode: power-profiles-daemon's active profile is "power-saver".
// Without the daemon it is off.
//
// Both readings can block (a battery read may wait on the embedded
// controller, a D-Bus call on the daemon), so the render thread only ever
// reads the cached state; refreshes run on the source's own thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class QDBusConnection;

namespace halcyonite::platform {

struct PowerState {
    bool onBattery = false;
    bool lowPowerMode = false;

    friend bool operator==(const PowerState&, const PowerState&) = default;
};

class PowerSource {
public:
    using LowPowerReader = std::function<bool()>;

    static constexpr const char* defaultSupplyRoot = "/sys/class/power_supply";

    // supplyRoot: the power-supply class folder (tests point it at a fake
    // tree). readLowPower: defaults to asking power-profiles-daemon on the
    // system bus.
    explicit PowerSource(std::string supplyRoot = defaultSupplyRoot, LowPowerReader readLowPower = {});
    ~PowerSource();
    PowerSource(const PowerSource&) = delete;
    PowerSource& operator=(const PowerSource&) = delete;

    // The state at the last refresh; never blocks.
    PowerState cachedState() const;
    // Asks for a fresh reading on the source's thread; the cache follows
    // when it is done. Requests made while one is running fold into one.
    void refreshInBackground();
    // Reads now, blocking; also updates the cache.
    PowerState refreshNow();

    static bool readOnBattery(const std::string& supplyRoot);
    // True when the bus has power-profiles-daemon and its active profile is
    // "power-saver"; false when it is absent, silent or in another profile.
    static bool readPowerSaver(const QDBusConnection& bus, std::chrono::milliseconds timeout);

private:
    void runRefresher();

    std::string supplyRoot_;
    LowPowerReader readLowPower_;
    std::atomic<bool> onBattery_{false};
    std::atomic<bool> lowPowerMode_{false};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool refreshRequested_ = false;
    bool stopping_ = false;
    std::thread refresher_;
};

} // namespace halcyonite::platform
