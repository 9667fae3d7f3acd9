#pragma once
// Whether this machine can reach the network beyond itself, and a signal when
// that changes, for clients that hold a request back while the machine is
// offline instead of letting it fail at once.
//
// Backed by GIO's network monitor: NetworkManager's view where it runs,
// otherwise the kernel's routing table read over netlink. Online means a
// default route exists (IPv4 or IPv6): without one, no address outside the
// machine's own networks can be reached.
//
// The state is unknown where nothing reliable answers: GIO's fallback monitor
// (which calls every machine online), or an event loop that is not GLib's (the
// monitor's signals would never be delivered). A client sends at once then, as
// it would without this type.
//
// Made and used on the GUI thread: GIO delivers the monitor's signals on the
// main context of the thread that first asked for the monitor.

#include <QObject>

namespace halcyonite::platform {

class NetworkReachability : public QObject {
    Q_OBJECT

public:
    enum class State { unknown, offline, online };
    Q_ENUM(State)

    explicit NetworkReachability(QObject* parent = nullptr);
    ~NetworkReachability() override;

    State state() const { return state_; }

signals:
    void stateChanged(halcyonite::platform::NetworkReachability::State state);

private:
    void refresh();

    // The process's GIO monitor (a GNetworkMonitor), kept out of this header
    // with the rest of GLib.
    void* monitor_ = nullptr;
    unsigned long changedHandler_ = 0;
    unsigned long availableHandler_ = 0;
    State state_ = State::unknown;
};

} // namespace halcyonite::platform
