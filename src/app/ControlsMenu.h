#pragma once
// The rows the tray menu and the main window's "Controls" menu share, read
// from the settings each time a menu is built:
//
//   Pause | Start                             the pause key (global)
//                  in a run that cannot draw the wallpaper at all
//                  (WallpaperStatus): "Wallpaper Not Running: " and the
//                  reason, greyed, the whole notice as its tool tip, since
//                  neither Pause nor Start would show anything
//   Appearance ▸   ✓ Dark / Light
//   Theme ▸        the seventeen themes in the window's order (its theme
//                  catalogue), the current one with "✓ "
//   Enable Autopilot | Disable Autopilot      Ctrl+Shift+A
//                  greyed, with the reason as its tool tip, on a theme
//                  that always runs on autopilot
//
// A choice's title is "✓ " and its name when it is the current one, else
// four spaces and its name, so the names line up with or without the mark.
// Every row writes one setting of the store; the store's observers do the
// rest (the snapshot, the per-theme memory, the window appearance).

#include "app/TrayMenuItem.h"
#include "settings/Theme.h"

namespace halcyonite {

class SettingsStore;
class WallpaperStatus;

class ControlsMenu {
public:
    explicit ControlsMenu(SettingsStore& settings) : settings_(settings) {}

    // None (the default): the wallpaper is drawn. The tray menu and the
    // main window's Controls menu read the same status, so both say the
    // same where it cannot be.
    void setWallpaperStatus(const WallpaperStatus* status) { wallpaperStatus_ = status; }
    const WallpaperStatus* wallpaperStatus() const { return wallpaperStatus_; }

    // Without a tool tip (the tray menu adds the pause shortcut's text); its
    // global key is the stored pause shortcut. In a run that cannot draw,
    // the greyed row that says why, with no key: the key would pause
    // nothing either.
    TrayMenuItem pauseItem() const;
    TrayMenuItem appearanceMenu() const;
    TrayMenuItem themeMenu() const;
    TrayMenuItem autopilotItem() const;

    static QString choiceTitle(bool isCurrent, const QString& name);
    // A row of a one-of-many choice: titled by choiceTitle, checked when it
    // is the current one, its plain name kept beside the title.
    static TrayMenuItem choice(bool isCurrent, const QString& name, std::function<void()> action);
    static QString pauseTitle(bool isEnabled);
    static QString notRunningTitle(const QString& reason);
    static QString autopilotTitle(bool autoPilotEnabled);
    // "Tide always runs on autopilot."
    static QString autopilotForcedReason(Theme theme);
    static QKeySequence autopilotKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A); }

private:
    SettingsStore& settings_;
    const WallpaperStatus* wallpaperStatus_ = nullptr;
};

} // namespace halcyonite
