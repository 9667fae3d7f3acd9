#include "app/TrayMenu.h"

#include "engine/WallpaperStatus.h"
#include "settings/SettingsStore.h"

namespace halcyonite {

TrayMenu::TrayMenu(SettingsStore& settings, Action openHalcyonite, Action disableTrayIcon, Action checkForUpdates,
                   Action showAbout, Action quit)
    : settings_(settings),
      controls_(settings),
      openHalcyonite_(std::move(openHalcyonite)),
      disableTrayIcon_(std::move(disableTrayIcon)),
      checkForUpdates_(std::move(checkForUpdates)),
      showAbout_(std::move(showAbout)),
      quit_(std::move(quit))
{}

std::vector<TrayMenuItem> TrayMenu::items() const
{
    TrayMenuItem pause = controls_.pauseItem();
    pause.toolTip = settings_.pauseResumeShortcut().displayString();
    if (wallpaperStatus_ && !wallpaperStatus_->isDrawable())
        pause = TrayMenuItem{false, notRunningTitle(wallpaperStatus_->reason()), wallpaperStatus_->notice(), {}, {},
                             false, {}, false};
    return {
        pause,
        TrayMenuItem::separator(),
        controls_.appearanceMenu(),
        TrayMenuItem::separator(),
        controls_.themeMenu(),
        TrayMenuItem::separator(),
        TrayMenuItem{false, QStringLiteral("Open Halcyonite"), {}, {}, openHalcyonite_},
        TrayMenuItem::separator(),
        TrayMenuItem{false, QStringLiteral("Hide Tray Icon"), {}, {}, disableTrayIcon_},
        TrayMenuItem::separator(),
        controls_.autopilotItem(),
        TrayMenuItem::separator(),
        TrayMenuItem{false, aboutTitle(), {}, aboutKey(), showAbout_},
        TrayMenuItem{false, checkForUpdatesTitle(), {}, {}, checkForUpdates_},
        TrayMenuItem{false, QStringLiteral("Quit Halcyonite"), {}, quitKey(), quit_},
    };
}

QString TrayMenu::notRunningTitle(const QString& reason)
{
    return QStringLiteral("Wallpaper Not Running: ") + reason;
}

} // namespace halcyonite
