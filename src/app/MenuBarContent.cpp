/*
 * Builds the flat list of rows for the menu bar icon's menu. The first row's title and shortcut
 * text come from the settings store at each call to items(), so a list built earlier keeps its old
 * wording after a toggle. The other rows run the actions handed to the constructor.
 */
#include "app/MenuBarContent.h"

#include "settings/SettingsStore.h"

namespace halcyonite {

MenuBarContent::MenuBarContent(SettingsStore& settings, Action openHalcyonite, Action disableMenuBarIcon,
                               Action checkForUpdates, Action showAbout, Action quit)
    : settings_(settings),
      openHalcyonite_(std::move(openHalcyonite)),
      disableMenuBarIcon_(std::move(disableMenuBarIcon)),
      checkForUpdates_(std::move(checkForUpdates)),
      showAbout_(std::move(showAbout)),
      quit_(std::move(quit))
{
}

QString MenuBarContent::pauseTitle(bool isEnabled)
{
    return isEnabled ? QStringLiteral("Pause") : QStringLiteral("Start");
}

void MenuBarContent::togglePause() const
{
    // The setter runs the store's change hook, so the next frame sees it.
    settings_.setIsEnabled(!settings_.isEnabled());
}

std::vector<MenuBarItem> MenuBarContent::items() const
{
    // The pause row captures `this`, so the list must not be used after this object is gone; the
    // other rows hold their own copies of the actions. With the wallpaper enabled the row reads
    // "Pause", and running it stores false, so the next list reads "Start".
    return {
        MenuBarItem{false, pauseTitle(settings_.isEnabled()), settings_.pauseResumeShortcut().displayString(), {},
                    [this] { togglePause(); }},
        MenuBarItem::separator(),
        MenuBarItem{false, QStringLiteral("Open Halcyonite"), {}, {}, openHalcyonite_},
        MenuBarItem::separator(),
        MenuBarItem{false, QStringLiteral("Hide Menu Bar Icon"), {}, {}, disableMenuBarIcon_},
        MenuBarItem::separator(),
        MenuBarItem{false, QStringLiteral("About Halcyonite"), {}, QKeySequence(Qt::CTRL | Qt::Key_Comma),
                    showAbout_},
        MenuBarItem{false, QStringLiteral("Check for Updates\u2026"), {}, {}, checkForUpdates_},
        MenuBarItem{false, QStringLiteral("Quit Halcyonite"), {}, QKeySequence(Qt::CTRL | Qt::Key_Q), quit_},
    };
}

} // namespace halcyonite
