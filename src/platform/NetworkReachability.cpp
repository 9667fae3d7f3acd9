#include "platform/NetworkReachability.h"

#include <QAbstractEventDispatcher>

#include <string_view>

// GLib names a struct member "signals", which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

namespace halcyonite::platform {

namespace {

GNetworkMonitor* asMonitor(void* monitor)
{
    return static_cast<GNetworkMonitor*>(monitor);
}

} // namespace

NetworkReachability::NetworkReachability(QObject* parent) : QObject(parent)
{
    // Qt runs GLib's main context only when its event dispatcher is GLib's;
    // under any other the monitor would never say that the network came back.
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return;
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    // GIO's last resort knows nothing of the system and calls it online.
    if (!monitor || std::string_view(G_OBJECT_TYPE_NAME(monitor)) == "GNetworkMonitorBase")
        return;
    monitor_ = g_object_ref(monitor);
    // The netlink monitor of GLib 2.74 announces a change with
    // "network-changed" and "network-available"; NetworkManager's with both
    // as well. Either is enough, and a refresh without a change says nothing.
    auto changed = G_CALLBACK(
        +[](GNetworkMonitor*, gboolean, gpointer self) { static_cast<NetworkReachability*>(self)->refresh(); });
    auto available =
        G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) { static_cast<NetworkReachability*>(self)->refresh(); });
    changedHandler_ = g_signal_connect(monitor, "network-changed", changed, this);
    availableHandler_ = g_signal_connect(monitor, "notify::network-available", available, this);
    state_ = g_network_monitor_get_network_available(monitor) ? State::online : State::offline;
}

NetworkReachability::~NetworkReachability()
{
    if (!monitor_)
        return;
    g_signal_handler_disconnect(monitor_, changedHandler_);
    g_signal_handler_disconnect(monitor_, availableHandler_);
    g_object_unref(monitor_);
}

void NetworkReachability::refresh()
{
    const State now = g_network_monitor_get_network_available(asMonitor(monitor_)) ? State::online : State::offline;
    if (now == state_)
        return;
    state_ = now;
    emit stateChanged(state_);
}

} // namespace halcyonite::platform
