#pragma once
// The engine's coordinator behind the shell's EngineHandle face.

#include "app/EngineHandle.h"

#include <memory>

namespace halcyonite {

class SettingsStore;

// The coordinator over the system's screens and GL; null (with a log line
// saying why) when it cannot be made.
std::unique_ptr<EngineHandle> makeEngineHandle(SettingsStore& settings);

} // namespace halcyonite
