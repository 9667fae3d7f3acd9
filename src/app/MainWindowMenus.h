#pragma once
// The main window's menus, left to right, as read from the settings each
// time they are built:
//
//   Halcyonite: About Halcyonite  Ctrl+,  (where a settings item would be:
//               Ctrl+, opens About)  ·  Quit Halcyonite  Ctrl+Q
//   Controls:   the tray menu's Pause (no tool tip here), Appearance, Theme
//               and Autopilot rows (ControlsMenu), between separators
//   Window:     Check for Updates…  ·  About Halcyonite
//
// There is no item for a new window. The key equivalents work in the main
// window through `installShortcuts`, whatever draws the menus.

#include "app/ControlsMenu.h"
#include "app/TrayMenuItem.h"

#include <functional>
#include <vector>

class QWindow;

namespace halcyonite {

class SettingsStore;

class MainWindowMenus {
public:
    using Action = std::function<void()>;

    MainWindowMenus(SettingsStore& settings, Action checkForUpdates, Action showAbout, Action quit);

    // One submenu row per menu of the bar.
    std::vector<TrayMenuItem> menus() const;

    // A window shortcut for every row with a key equivalent; each runs the
    // row's action as it is when the key is pressed.
    void installShortcuts(QWindow& window) const;

private:
    ControlsMenu controls_;
    Action checkForUpdates_;
    Action showAbout_;
    Action quit_;
};

} // namespace halcyonite
