#pragma once
// One row of a menu as the menu shows it: a separator, a command with its
// title, optional tool tip and key hint and what picking it does, or a
// submenu (a title over its own rows). The tray menu and the main window's
// menus are both built from these rows.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

namespace halcyonite {

struct TrayMenuItem {
    bool isSeparator = false;
    QString title;
    QString toolTip;
    QKeySequence keyEquivalent;
    std::function<void()> action;
    // The current choice of a submenu; its title then starts with "✓ ".
    bool isChecked = false;
    // Non-empty for a submenu.
    std::vector<TrayMenuItem> children = {};
    // A command that cannot act now (its tool tip says why): shown greyed,
    // and neither a pick nor its key runs it.
    bool isEnabled = true;
    // A choice's plain name, without the mark its title carries; empty for
    // every other row. A menu that shows the mark itself (the main window's
    // menu bar) names the row by this and marks it as checked.
    QString choiceName = {};
    // A key that runs the row from anywhere, not only in our windows (the
    // pause key, grabbed for the whole desktop): shown beside the title and
    // told to a screen reader, never claimed as a key equivalent, so a press
    // runs the row once.
    QString globalKey = {};

    bool isSubmenu() const { return !children.empty(); }
    bool isChoice() const { return !choiceName.isEmpty(); }

    static TrayMenuItem separator() { return TrayMenuItem{true, {}, {}, {}, {}}; }
    // A greyed line of words under a greyed row, saying why it cannot act
    // where the menu shows no tool tip over a greyed row; picks nothing.
    static TrayMenuItem note(QString text)
    {
        TrayMenuItem item{false, std::move(text), {}, {}, {}};
        item.isEnabled = false;
        return item;
    }
    static TrayMenuItem submenu(QString title, std::vector<TrayMenuItem> children)
    {
        return TrayMenuItem{false, std::move(title), {}, {}, {}, false, std::move(children)};
    }
};

} // namespace halcyonite
