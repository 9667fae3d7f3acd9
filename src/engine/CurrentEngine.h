#pragma once
// How the views of the main window find the running engine. The application
// shell owns the engine and tells this where it is; the engine library
// never reaches up into the shell for it.
//
// Main thread only.

#include <functional>

namespace halcyonite {

class WallpaperEngine;

class CurrentEngine {
public:
    using Provider = std::function<WallpaperEngine*()>;

    // The shell's answer from now on; none: there is no engine.
    static void setProvider(Provider provider);
    // The running engine; none before launch has made it, when it
    // could not be made, and once the shell is gone.
    static WallpaperEngine* get();
};

} // namespace halcyonite
