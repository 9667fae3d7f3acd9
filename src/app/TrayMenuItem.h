#pragma once
// One entry of the tray menu as the menu shows it: a separator, or a command
// with its title, optional tool tip and key hint, and what picking it does.

#include <QKeySequence>
#include <QString>

#include <functional>

namespace halcyonite {

struct TrayMenuItem {
    bool isSeparator = false;
    QString title;
    QString toolTip;
    QKeySequence keyEquivalent;
    std::function<void()> action;

    static TrayMenuItem separator() { return TrayMenuItem{true, {}, {}, {}, {}}; }
};

} // namespace halcyonite
