#pragma once
// The window-arrangement rows at the top of the main window's Window menu,
// as a Linux desktop application has them, read from the windows each time
// the menu is built:
//
//   Minimize                   the main window to the taskbar
//   Maximize | Restore         the main window, by whether it is maximized
//   Raise All Windows          our shown windows raised, the main window
//                              last and active (shown again when closed)
//   ──────────
//   ✓ Halcyonite               one row per shown window of ours, the
//       About Halcyonite       active one marked; picking one restores,
//                              raises and activates it
//
// The windows listed are normal windows and dialogs with a title that take
// the keyboard: never the desktop windows the wallpaper draws in (they take
// neither mouse nor keyboard), menus or tool tips.

#include "app/TrayMenuItem.h"

#include <QPointer>
#include <QWindow>

#include <vector>

namespace halcyonite {

class WindowArrangementMenu {
public:
    explicit WindowArrangementMenu(QWindow* mainWindow) : mainWindow_(mainWindow) {}

    std::vector<TrayMenuItem> rows() const;

    // Whether `window` belongs in the window list.
    static bool isListed(const QWindow& window);

private:
    QPointer<QWindow> mainWindow_;
};

} // namespace halcyonite
