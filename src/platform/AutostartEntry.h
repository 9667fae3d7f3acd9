#pragma once

// The application's entry in the desktop's list of programs started at login:
// an XDG autostart file, "halcyonite.desktop" in $XDG_CONFIG_HOME/autostart
// (default ~/.config/autostart), that runs this program. Desktops that follow
// the XDG autostart rules (GNOME, KDE Plasma, Xfce, Cinnamon, MATE, LXQt)
// start it at the next login; the entry outlives the process.
//
// Main thread only. The file is written atomically; a failure comes back as
// a sentence a log line can show.

#include "platform/Expected.h"

#include <filesystem>
#include <string>

namespace halcyonite::platform {

class AutostartEntry {
public:
    enum class Status {
        notRegistered,
        enabled,
        // The entry is there but the user switched it off in the desktop's
        // own start-up settings ("Hidden=true" or
        // "X-GNOME-Autostart-enabled=false"); registering again switches it
        // back on.
        disabledByUser,
        // The entry starts a program at another path (this one was moved or
        // built elsewhere since); registering again points it here.
        otherProgram,
    };

    static constexpr const char* fileName = "halcyonite.desktop";

    // The entry of the running program.
    static AutostartEntry mainApplication();
    // An entry that starts `program`, kept in `autostartFolder`.
    AutostartEntry(std::filesystem::path program, std::filesystem::path autostartFolder);

    Status status() const;
    // Writes the entry (also over one switched off by the user).
    platform::Status registerItem();
    // Removes the entry; nothing to remove is not an error.
    platform::Status unregisterItem();

    std::filesystem::path entryPath() const { return folder_ / fileName; }
    // The text of the entry registerItem() writes.
    std::string entryText() const;
    // Its Exec line.
    std::string execLine() const;

    // The autostart folder of the XDG rules for the current environment.
    static std::filesystem::path autostartFolder();

private:
    std::filesystem::path program_;
    std::filesystem::path folder_;
};

} // namespace halcyonite::platform
