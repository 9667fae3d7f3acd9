/*
 * Finds the engine through a stored function called at each lookup, so no engine pointer outlives
 * its owner here; no function gives null.
 */
#include "engine/CurrentEngine.h"

namespace halcyonite {

namespace {

CurrentEngine::Provider& provider()
{
    static CurrentEngine::Provider current;
    return current;
}

} // namespace

void CurrentEngine::setProvider(Provider newProvider)
{
    provider() = std::move(newProvider);
}

WallpaperEngine* CurrentEngine::get()
{
    const Provider& current = provider();
    return current ? current() : nullptr;
}

} // namespace halcyonite
