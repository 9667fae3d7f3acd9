#include "app/MainWindowMenus.h"

#include "app/TrayMenu.h"

#include <QShortcut>
#include <QWindow>

namespace halcyonite {

MainWindowMenus::MainWindowMenus(SettingsStore& settings, Action checkForUpdates, Action showAbout, Action quit)
    : controls_(settings),
      checkForUpdates_(std::move(checkForUpdates)),
      showAbout_(std::move(showAbout)),
      quit_(std::move(quit))
{
}

std::vector<TrayMenuItem> MainWindowMenus::menus() const
{
    return {
        TrayMenuItem::submenu(QStringLiteral("Halcyonite"),
                              {
                                  TrayMenuItem{false, TrayMenu::aboutTitle(), {}, TrayMenu::aboutKey(), showAbout_},
                                  TrayMenuItem::separator(),
                                  TrayMenuItem{false, QStringLiteral("Quit Halcyonite"), {}, TrayMenu::quitKey(),
                                               quit_},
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
        TrayMenuItem::submenu(QStringLiteral("Window"),
                              {
                                  TrayMenuItem{false, TrayMenu::checkForUpdatesTitle(), {}, {}, checkForUpdates_},
                                  TrayMenuItem{false, TrayMenu::aboutTitle(), {}, {}, showAbout_},
                              }),
    };
}

void MainWindowMenus::installShortcuts(QWindow& window) const
{
    std::function<void(const std::vector<TrayMenuItem>&)> install = [&](const std::vector<TrayMenuItem>& rows) {
        for (const TrayMenuItem& row : rows) {
            install(row.children);
            if (row.keyEquivalent.isEmpty() || !row.action)
                continue;
            auto* shortcut = new QShortcut(row.keyEquivalent, &window);
            QObject::connect(shortcut, &QShortcut::activated, &window, row.action);
        }
    };
    install(menus());
}

} // namespace halcyonite
