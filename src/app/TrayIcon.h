#pragma once
// The tray icon (the desktop's status area) with the application's menu,
// opened by a left click as by a right one. It is shown while the menu-bar
// icon binding says so; desktops without a status area cannot show it,
// which is logged once.
//
// Needs the widgets application object (the menu is a QMenu).

#include "app/TrayMenu.h"

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace halcyonite {

class TrayIconVisibility;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Halcyonite");
    static inline const QString symbolName = QStringLiteral("water.waves");

    TrayIcon(TrayIconVisibility& binding, TrayMenu content, QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon& trayIcon() { return *tray_; }
    // Reads the titles again from the settings (also done each time the
    // menu opens).
    void rebuildMenu();

    // Puts the rows into `menu` in place of what it held: separators,
    // commands with their tool tips and keys, submenus for submenu rows.
    static void fillMenu(QMenu& menu, const std::vector<TrayMenuItem>& rows);

private:
    void followBinding();

    TrayIconVisibility& binding_;
    TrayMenu content_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    bool reportedMissingTray_ = false;
};

} // namespace halcyonite
