#include "app/TrayMenu.h"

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
    // A greyed row's tool tip is why it cannot act.
    if (pause.isEnabled)
        pause.toolTip = settings_.pauseResumeShortcut().displayString();
    std::vector<TrayMenuItem> rows{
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
    };
    // A greyed Autopilot row says why under it, as the Controls menu's does
    // in a line of its own: a tray menu shows no tool tip over a greyed row
    // (neither a tray host's menu nor a hovered one on the X tray did).
    const TrayMenuItem autopilot = controls_.autopilotItem();
    rows.push_back(autopilot);
    if (!autopilot.isEnabled && !autopilot.toolTip.isEmpty())
        rows.push_back(TrayMenuItem::note(autopilot.toolTip));
    rows.insert(rows.end(), {
                                TrayMenuItem::separator(),
                                TrayMenuItem{false, aboutTitle(), {}, aboutKey(), showAbout_},
                                TrayMenuItem{false, checkForUpdatesTitle(), {}, {}, checkForUpdates_},
                                TrayMenuItem{false, QStringLiteral("Quit Halcyonite"), {}, quitKey(), quit_},
                            });
    return rows;
}

} // namespace halcyonite
