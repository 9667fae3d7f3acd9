#include "app/CoordinatorEngine.h"

#include "platform/Log.h"

namespace halcyonite {

std::unique_ptr<WallpaperEngine> makeCoordinatorEngine(SettingsStore&)
{
    platform::log::error("Halcyonite: the wallpaper engine is not part of this build");
    return nullptr;
}

} // namespace halcyonite
