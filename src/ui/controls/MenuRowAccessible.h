#pragma once
// What a screen reader meets on a row of a Qt Quick menu: a menu item that
// says what a widget menu's row says. Qt Quick 6.4 reads a MenuItem with no
// key binding (the key the row shows is a label of its own, or nothing),
// never as opening a submenu, and its `checkable` never reaches the bus; a
// Templates control's role and states are its C++ class's, so QML cannot
// add them. This interface stands in for Qt Quick's own on every MenuItem of
// the process, as MenuBarTitleAccessible does for the bar's titles:
//
// - the name, description and place are read as QuickItemAccessible
//   reads them;
// - a row that opens a submenu has a popup and the "Show Menu" action;
// - a checkable row is checkable, and checked while its mark shows; its
//   role is a radio button's (see role());
// - the key binding of its action is the key the row shows, in the form
//   AT-SPI defines (ReaderKeyBinding); its accelerator text is that key as
//   shown: its `keyText` property where it has one, else its action's
//   shortcut;
// - a press runs the row's `Accessible.onPressAction`, where QML gives one,
//   else what a click does.

#include "ui/controls/QuickItemAccessible.h"

namespace halcyonite::ui {

class MenuRowAccessible : public QuickItemAccessible {
public:
    explicit MenuRowAccessible(QQuickItem* row) : QuickItemAccessible(row) {}

    // Every MenuItem asked about from now on reads as above. Idempotent.
    static void install();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // The key the row shows, as text ("Ctrl+Shift+A"); empty when none.
    QString keyText() const;

private:
    bool opensSubmenu() const;
};

} // namespace halcyonite::ui
