#include "app/LaunchAtLogin.h"

#include "platform/Log.h"

namespace halcyonite {

void syncLaunchAtLogin(platform::AutostartEntry& item, bool enabled)
{
    using Status = platform::AutostartEntry::Status;
    const Status status = item.status();
    platform::Status result;
    if (enabled) {
        if (status == Status::enabled)
            return;
        result = item.registerItem();
    } else {
        // An entry the user switched off still exists and is still ours to
        // remove.
        if (status == Status::notRegistered)
            return;
        result = item.unregisterItem();
    }
    if (!result)
        platform::log::error("Failed to update launch-at-login setting: " + result.error());
}

} // namespace halcyonite
