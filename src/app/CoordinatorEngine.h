#pragma once
// The engine's coordinator behind the shell's WallpaperEngine face.

#include "app/WallpaperEngine.h"

#include <memory>

namespace halcyonite {

class SettingsStore;

// The coordinator over the system's screens and GL; null (with a log line
// saying why) when it cannot be made.
std::unique_ptr<WallpaperEngine> makeCoordinatorEngine(SettingsStore& settings);

} // namespace halcyonite
