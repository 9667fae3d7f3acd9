#pragma once
// The wallpaper engine behind the shell's EngineHandle face.

#include "app/EngineHandle.h"

#include <memory>

namespace halcyonite {

class SettingsStore;

class WallpaperEngine;
class WallpaperStatus;

// The engine over the system's screens and GL; null when it cannot be made,
// with a log line saying why and `status` told what keeps the wallpaper
// from being drawn.
std::unique_ptr<EngineHandle> makeEngineHandle(SettingsStore& settings, WallpaperStatus& status);
// An engine made elsewhere (over screens or ticks of a test's own).
std::unique_ptr<EngineHandle> engineHandleFor(std::unique_ptr<WallpaperEngine> engine);

} // namespace halcyonite
