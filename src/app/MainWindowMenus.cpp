/*
 * Builds the main window's menu bar as a tree of tray menu rows. Each call to menus() makes the
 * whole tree afresh, taking the Controls rows from controls_ and the window rows from
 * arrangement_, and adding rows that run the three actions given at construction. The key
 * equivalents go through the same tree, so a key and its menu row run the same action.
 */
#include "app/MainWindowMenus.h"

#include "app/MenuKeyEquivalents.h"
#include "app/TrayMenu.h"

namespace halcyonite {

MainWindowMenus::MainWindowMenus(SettingsStore& settings, Action checkForUpdates, Action showAbout, Action quit,
                                 QWindow* window)
    : controls_(settings),
      arrangement_(window),
      window_(window),
      checkForUpdates_(std::move(checkForUpdates)),
      showAbout_(std::move(showAbout)),
      quit_(std::move(quit))
{}

std::vector<TrayMenuItem> MainWindowMenus::menus() const
{
    return {
        TrayMenuItem::submenu(
            QStringLiteral("Halcyonite"),
            {
                TrayMenuItem{false, TrayMenu::aboutTitle(), {}, TrayMenu::aboutKey(), showAbout_},
                TrayMenuItem::separator(),
                TrayMenuItem{false, QStringLiteral("Quit Halcyonite"), {}, TrayMenu::quitKey(), quit_},
            }),
        TrayMenuItem::submenu(QStringLiteral("Controls"),
                              {
                                  controls_.pauseItem(),
                                  TrayMenuItem::separator(),
                                  controls_.appearanceMenu(),
                                  TrayMenuItem::separator(),
                                  controls_.themeMenu(),
                                  TrayMenuItem::separator(),
                                  controls_.autopilotItem(),
                              }),
        TrayMenuItem::submenu(QStringLiteral("Window"), windowRows()),
    };
}

std::vector<TrayMenuItem> MainWindowMenus::windowRows() const
{
    std::vector<TrayMenuItem> rows = arrangement_.rows();
    rows.push_back(TrayMenuItem::separator());
    rows.push_back(TrayMenuItem{false, TrayMenu::checkForUpdatesTitle(), {}, {}, checkForUpdates_});
    // No key here: the About row in the Halcyonite menu already carries it, and both run the same
    // action.
    rows.push_back(TrayMenuItem{false, TrayMenu::aboutTitle(), {}, {}, showAbout_});
    return rows;
}

void MainWindowMenus::installShortcuts(QObject& owner) const
{
    // The capture is a copy of this object, so the shortcuts go on working after this one is gone,
    // with the window and actions it had at this call. `owner` deletes the filter as its child.
    new MenuKeyEquivalents([menus = *this] { return menus.menus(); }, &owner);
}

} // namespace halcyonite
