/*
 * Builds the menu rows as data with actions that run later, when a row is picked. Windows may
 * close between the two moments, so the actions hold guarded pointers and test them first. One
 * filter, isListed(), decides both which windows get a row and which ones Raise All Windows lifts.
 */
#include "app/WindowArrangementMenu.h"

#include "app/ControlsMenu.h"

#include <QGuiApplication>

namespace halcyonite {

namespace {

void bringForward(QWindow& window)
{
    // Clears the minimized bit alone, so a window that is both maximized and minimized comes back
    // maximized.
    if (window.windowStates().testFlag(Qt::WindowMinimized))
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    if (!window.isVisible())
        window.show();
    window.raise();
    window.requestActivate();
}

std::vector<QWindow*> listedWindows()
{
    std::vector<QWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (WindowArrangementMenu::isListed(*window))
            windows.push_back(window);
    return windows;
}

} // namespace

bool WindowArrangementMenu::isListed(const QWindow& window)
{
    const Qt::WindowType type = window.type();
    const Qt::WindowFlags flags = window.flags();
    // The type is compared whole, not by its bits: popups and tool tips contain the Qt::Window bit
    // too, and a bit test would let them in.
    return window.isVisible() && !window.title().isEmpty() && (type == Qt::Window || type == Qt::Dialog)
        && !flags.testFlag(Qt::WindowTransparentForInput) && !flags.testFlag(Qt::WindowDoesNotAcceptFocus);
}

std::vector<TrayMenuItem> WindowArrangementMenu::rows() const
{
    // The actions capture this copy instead of the menu object, so they do not depend on its
    // lifetime.
    const QPointer<QWindow> main = mainWindow_;
    // Read once per build and captured, so the action does what its label says even if the
    // window's state changes while the menu is open.
    const bool maximized = main && main->windowStates().testFlag(Qt::WindowMaximized);
    std::vector<TrayMenuItem> rows{
        TrayMenuItem{false,
                     QStringLiteral("Minimize"),
                     {},
                     {},
                     [main] {
                         if (main && main->isVisible())
                             main->showMinimized();
                     }},
        TrayMenuItem{false,
                     maximized ? QStringLiteral("Restore") : QStringLiteral("Maximize"),
                     {},
                     {},
                     [main, maximized] {
                         if (!main || !main->isVisible())
                             return;
                         if (maximized)
                             main->showNormal();
                         else
                             main->showMaximized();
                     }},
        TrayMenuItem{false,
                     QStringLiteral("Raise All Windows"),
                     {},
                     {},
                     [main] {
                         // Lists the windows anew when picked, so one opened after the menu was
                         // built is raised as well.
                         for (QWindow* window : listedWindows())
                             if (window != main)
                                 window->raise();
                         if (main)
                             bringForward(*main);
                     }},
    };
    const std::vector<QWindow*> windows = listedWindows();
    // Without windows to list, no separator is left hanging at the end.
    if (!windows.empty())
        rows.push_back(TrayMenuItem::separator());
    for (QWindow* window : windows) {
        rows.push_back(ControlsMenu::choice(window == QGuiApplication::focusWindow(), window->title(),
                                            [target = QPointer<QWindow>(window)] {
                                                if (target)
                                                    bringForward(*target);
                                            }));
    }
    return rows;
}

} // namespace halcyonite
