#pragma once
// What a screen reader meets on a title of a Qt Quick menu bar: a menu item
// named after its menu whose action opens the menu (or closes it, when it
// is open), as a title of a widget menu bar is.
//
// Qt Quick 6.4 reads a MenuBarItem as a "menu bar" with no action at all: its
// accessible item offers actions by role alone, and a Templates control's
// role is its C++ class's, whatever `Accessible.role` says in QML, so nothing
// in QML can give a title its action. This interface stands in for Qt
// Quick's own on every MenuBarItem of the process. Qt asks the accessibility
// factories last installed first, and Qt Quick installs its own as its
// library loads, so `install()` anywhere before the first title is asked
// about is enough.
//
// Everything else reads as Qt Quick's own item does (QuickItemAccessible);
// the parent is the menu bar.

#include "ui/controls/QuickItemAccessible.h"

namespace halcyonite::ui {

class MenuBarTitleAccessible : public QuickItemAccessible {
public:
    explicit MenuBarTitleAccessible(QQuickItem* title) : QuickItemAccessible(title) {}

    // Every MenuBarItem asked about from now on reads as above. Idempotent.
    static void install();

    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override;

    // "Press" (what a click on the title does) and "Show Menu" (what a
    // widget menu bar's title offers): both open the menu, or close it.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

} // namespace halcyonite::ui
