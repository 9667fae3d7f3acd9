#pragma once
// The outputs the X server's RandR knows, with each one's connector name and
// EDID, for naming monitors (MonitorName). Every root is read, connected or
// not; an output without an EDID property carries an empty one.
//
// A Qt screen RandR does not match carries the identifier SystemScreenList
// gives it (a hash of its name and place); it is listed too, under its Qt
// name, so that it gets a title like any other. Main thread only (it asks
// Qt for the screens).

#include "platform/MonitorName.h"

#include <memory>
#include <vector>

namespace halcyonite::platform {

class X11Connection;

struct MonitorOutputs {
    // x: a connection of the caller's; none: only the Qt screens.
    static std::vector<MonitorOutput> current(const std::shared_ptr<X11Connection>& x);
};

} // namespace halcyonite::platform
