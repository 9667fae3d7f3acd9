#pragma once
// The wallpaper engine behind the shell's EngineHandle face.

#include "app/EngineHandle.h"

#include <memory>

namespace halcyonite {

class SettingsStore;

class WallpaperEngine;

// The engine over the system's screens and GL; null (with a log line
// saying why) when it cannot be made.
std::unique_ptr<EngineHandle> makeEngineHandle(SettingsStore& settings);
// An engine made elsewhere (over screens or ticks of a test's own).
std::unique_ptr<EngineHandle> engineHandleFor(std::unique_ptr<WallpaperEngine> engine);

} // namespace halcyonite
