#include "app/TrayMenu.h"

#include "settings/SettingsStore.h"

namespace halcyonite {

TrayMenu::TrayMenu(SettingsStore& settings, Action openHalcyonite, Action disableMenuBarIcon,
                               Action checkForUpdates, Action showAbout, Action quit)
    : settings_(settings),
      openHalcyonite_(std::move(openHalcyonite)),
      disableMenuBarIcon_(std::move(disableMenuBarIcon)),
      checkForUpdates_(std::move(checkForUpdates)),
      showAbout_(std::move(showAbout)),
      quit_(std::move(quit))
{
}

QString TrayMenu::pauseTitle(bool isEnabled)
{
    return isEnabled ? QStringLiteral("Pause") : QStringLiteral("Start");
}

void TrayMenu::togglePause() const
{
    // The setter runs the store's change hook, so the next frame sees it.
    settings_.setIsEnabled(!settings_.isEnabled());
}

std::vector<TrayMenuItem> TrayMenu::items() const
{
    return {
        TrayMenuItem{false, pauseTitle(settings_.isEnabled()), settings_.pauseResumeShortcut().displayString(), {},
                    [this] { togglePause(); }},
        TrayMenuItem::separator(),
        TrayMenuItem{false, QStringLiteral("Open Halcyonite"), {}, {}, openHalcyonite_},
        TrayMenuItem::separator(),
        TrayMenuItem{false, QStringLiteral("Hide Menu Bar Icon"), {}, {}, disableMenuBarIcon_},
        TrayMenuItem::separator(),
        TrayMenuItem{false, QStringLiteral("About Halcyonite"), {}, QKeySequence(Qt::CTRL | Qt::Key_Comma),
                    showAbout_},
        TrayMenuItem{false, QStringLiteral("Check for Updates\u2026"), {}, {}, checkForUpdates_},
        TrayMenuItem{false, QStringLiteral("Quit Halcyonite"), {}, QKeySequence(Qt::CTRL | Qt::Key_Q), quit_},
    };
}

} // namespace halcyonite
