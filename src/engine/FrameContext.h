#pragma once
// One frame's input to the renderer: how far time moved, the cursor, the
// windows per display and the settings the frame draws with. It is a plain
// value copied between queues; the settings snapshot is immutable and shared,
// so a copy costs a reference count, not a copy of every theme's parameters.

#include "engine/CursorState.h"
#include "engine/WindowSample.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace halcyonite {

struct SettingsSnapshot;

struct FrameContext {
    float dt = 0.0f;   // this frame's time step, seconds
    float time = 0.0f; // simulated time after the step, seconds
    CursorState cursor;
    std::unordered_map<std::uint32_t, std::vector<WindowSample>> windowsByDisplay;
    std::shared_ptr<const SettingsSnapshot> settings;
};

} // namespace halcyonite
