#include "settings/SettingsSnapshot.h"

#include <initializer_list>

namespace halcyonite {

SettingsSnapshot SettingsSnapshot::from(const SettingsValues& values)
{
    SettingsSnapshot snapshot{values};
    // One at a time through a pointer: GCC 12 at -O2 pairs two neighbouring
    // double-to-float-to-double round trips into vector code and then drops
    // the rounding, so written out member by member the first two controls
    // kept their full precision.
    for (double* control : {&snapshot.masterIntensity, &snapshot.lineBrightness, &snapshot.autoPilotSpeed})
        *control = static_cast<float>(*control);
    return snapshot;
}

} // namespace halcyonite
