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
// Everything else reads as Qt Quick's own item does: the name is the title's
// `Accessible.name` (its text unless set), the place and the shown state its
// item's, the parent its nearest accessible ancestor (the menu bar).

#include <QAccessibleObject>

class QQuickItem;

namespace halcyonite::ui {

class MenuBarTitleAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit MenuBarTitleAccessible(QQuickItem* title);

    // Every MenuBarItem asked about from now on reads as above. Idempotent.
    static void install();

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QWindow* window() const override;
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // "Press" (what a click on the title does) and "Show Menu" (what a
    // widget menu bar's title offers): both open the menu, or close it.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QQuickItem* title() const;
};

} // namespace halcyonite::ui
