#pragma once
// Brings the login item in line with the launch-at-login setting: registers
// it unless it is already on, removes it unless it is already absent. A
// failure is logged; the setting is not changed back.

#include "platform/AutostartEntry.h"

namespace halcyonite {

void syncLaunchAtLogin(platform::AutostartEntry& item, bool enabled);

} // namespace halcyonite
