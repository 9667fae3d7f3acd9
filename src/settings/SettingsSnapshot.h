#pragma once
// One immutable picture of everything the engine draws with: every setting a
// scene carries, plus what the store keeps outside scenes. The settings store
// builds a new one after every change that matters to rendering and swaps it
// in under its lock; the render thread copies the shared pointer once per
// frame and never reads the store itself.

#include "settings/AppOptions.h"
#include "settings/SettingsValues.h"

#include <cstdint>
#include <map>
#include <memory>

namespace halcyonite {

struct SettingsSnapshot : SettingsValues {
    // Per display identifier; a display missing from the map is enabled.
    std::map<std::uint32_t, bool> displayEnabled;
    bool reduceMotionEnabled = false;
    bool isEnabled = true;
    FrameRateLimit frameRateLimit = FrameRateLimit::fps48;

    // The scene-carried settings of `values`; the store adds the rest. The
    // engine draws the shared controls at float precision; the snapshot
    // holds them as they are drawn.
    static SettingsSnapshot from(const SettingsValues& values);
};

using SharedSettingsSnapshot = std::shared_ptr<const SettingsSnapshot>;

} // namespace halcyonite
