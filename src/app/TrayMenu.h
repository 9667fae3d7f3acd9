#pragma once
// The tray menu, top to bottom, as read from the settings each time the menu
// opens:
//
//   Pause | Start            (tool tip: the pause shortcut)
//   ──
//   Open Halcyonite
//   ──
//   Hide Menu Bar Icon
//   ──
//   About Halcyonite         Ctrl+,
//   Check for Updates…
//   Quit Halcyonite          Ctrl+Q
//
// Pause writes the wallpaper switch; the engine hides or shows the desktop
// windows from the next frame on. The other entries call the actions handed
// in by the application.

#include "app/TrayMenuItem.h"

#include <functional>
#include <vector>

namespace halcyonite {

class SettingsStore;

class TrayMenu {
public:
    using Action = std::function<void()>;

    TrayMenu(SettingsStore& settings, Action openHalcyonite, Action disableMenuBarIcon,
                   Action checkForUpdates, Action showAbout, Action quit);

    std::vector<TrayMenuItem> items() const;

    static QString pauseTitle(bool isEnabled);

private:
    void togglePause() const;

    SettingsStore& settings_;
    Action openHalcyonite_;
    Action disableMenuBarIcon_;
    Action checkForUpdates_;
    Action showAbout_;
    Action quit_;
};

} // namespace halcyonite
