#pragma once
// The main window's menus, left to right, as read from the settings each
// time they are built:
//
//   Halcyonite: About Halcyonite  Ctrl+,  (where a settings item would be:
//               Ctrl+, opens About)  ·  Quit Halcyonite  Ctrl+Q
//   Controls:   the tray menu's Pause (no tool tip here; in a run that
//               cannot draw, the same greyed row with its reason),
//               Appearance, Theme and Autopilot rows (ControlsMenu), between
//               separators
//   Window:     Minimize, Maximize, Raise All Windows and the list of our
//               windows (WindowArrangementMenu)  ·  Check for Updates…  ·
//               About Halcyonite
//
// There is no item for a new window. The key equivalents work wherever one
// of our windows has the keyboard through `installShortcuts`, whatever draws
// the menus.

#include "app/ControlsMenu.h"
#include "app/TrayMenuItem.h"
#include "app/WindowArrangementMenu.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace halcyonite {

class SettingsStore;

class MainWindowMenus {
public:
    using Action = std::function<void()>;

    // `window` is the main window the Window menu arranges (none: its rows
    // do nothing).
    MainWindowMenus(SettingsStore& settings, Action checkForUpdates, Action showAbout, Action quit,
                    QWindow* window = nullptr);

    // One submenu row per menu of the bar.
    std::vector<TrayMenuItem> menus() const;

    // The rows' key equivalents (MenuKeyEquivalents), for as long as
    // `owner` lives; each runs the row's action as it is when the key is
    // pressed, in whichever of our windows has the keyboard.
    void installShortcuts(QObject& owner) const;

    // The main window the Window menu arranges.
    QWindow* window() const { return window_; }

    // Whether the wallpaper can be drawn, for the Controls menu's first row
    // (ControlsMenu::setWallpaperStatus); none: it can.
    void setWallpaperStatus(const WallpaperStatus* status) { controls_.setWallpaperStatus(status); }
    const WallpaperStatus* wallpaperStatus() const { return controls_.wallpaperStatus(); }

private:
    std::vector<TrayMenuItem> windowRows() const;

    ControlsMenu controls_;
    WindowArrangementMenu arrangement_;
    QPointer<QWindow> window_;
    Action checkForUpdates_;
    Action showAbout_;
    Action quit_;
};

} // namespace halcyonite
