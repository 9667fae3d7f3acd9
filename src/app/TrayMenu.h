#pragma once
// The tray menu, top to bottom, as read from the settings each time the menu
// opens:
//
//   Pause | Start            the pause shortcut beside it, and as its
//                            tool tip
//   ──
//   Appearance ▸
//   ──
//   Theme ▸
//   ──
//   Open Halcyonite
//   ──
//   Hide Tray Icon
//   ──
//   Enable Autopilot | Disable Autopilot     Ctrl+Shift+A
//     (greyed, on a theme that always runs on autopilot, with the reason
//     in a greyed line under it: "Tide always runs on autopilot.")
//   ──
//   About Halcyonite         Ctrl+,
//   Check for Updates…
//   Quit Halcyonite          Ctrl+Q
//
// Pause, Appearance, Theme and Autopilot are the rows the main window's
// Controls menu shows too (ControlsMenu). The other entries call the
// actions handed in by the application.
//
// In a run that cannot draw the wallpaper at all (WallpaperStatus), the
// first row says so instead of Pause or Start, greyed, with the reason in
// its title ("Wallpaper Not Running: needs OpenGL 4.5; ...") and the whole
// notice as its tool tip: neither would start it. The Controls menu's row
// is the same (ControlsMenu::pauseItem).

#include "app/ControlsMenu.h"
#include "app/TrayMenuItem.h"

#include <functional>
#include <vector>

namespace halcyonite {

class SettingsStore;
class WallpaperStatus;

class TrayMenu {
public:
    using Action = std::function<void()>;

    TrayMenu(SettingsStore& settings, Action openHalcyonite, Action disableTrayIcon, Action checkForUpdates,
             Action showAbout, Action quit);

    std::vector<TrayMenuItem> items() const;
    // None (the default): the wallpaper is drawn.
    void setWallpaperStatus(const WallpaperStatus* status) { controls_.setWallpaperStatus(status); }

    static QKeySequence aboutKey() { return QKeySequence(Qt::CTRL | Qt::Key_Comma); }
    static QKeySequence quitKey() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }
    static QString aboutTitle() { return QStringLiteral("About Halcyonite"); }
    static QString checkForUpdatesTitle() { return QStringLiteral("Check for Updates\u2026"); }

private:
    SettingsStore& settings_;
    ControlsMenu controls_;
    Action openHalcyonite_;
    Action disableTrayIcon_;
    Action checkForUpdates_;
    Action showAbout_;
    Action quit_;
};

} // namespace halcyonite
