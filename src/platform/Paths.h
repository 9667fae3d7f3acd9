#pragma once

// Where Halcyonite keeps its per-user files, after the XDG base-directory
// rules: scenes, icons and covers under the data folder, settings under the
// config folder. Each call reads the environment again, so a test that points
// HOME or the XDG variables elsewhere is followed at once.

#include <filesystem>

namespace halcyonite::platform {

class Paths {
public:
    Paths() = delete;

    // $XDG_DATA_HOME/Halcyonite (default ~/.local/share/Halcyonite),
    // created when missing.
    static std::filesystem::path applicationSupport();

    // $XDG_CONFIG_HOME/Halcyonite (default ~/.config/Halcyonite), created
    // when missing.
    static std::filesystem::path configDirectory();

    // Creates the folder and its parents when missing. False (and a log
    // line) when it cannot be made; the caller's next file operation then
    // fails with its own error.
    static bool ensureDirectory(const std::filesystem::path& folder);

    // The user's home folder: $HOME, else the password database.
    static std::filesystem::path home();
};

} // namespace halcyonite::platform
