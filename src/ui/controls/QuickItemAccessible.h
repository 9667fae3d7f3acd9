#pragma once
// The common part of the stand-ins for Qt Quick's own accessible items
// (MenuBarTitleAccessible, MenuRowAccessible): what they read of their item
// the way Qt Quick's item does. The name is the item's `Accessible.name`
// (its text without mnemonic marks unless set), the description its
// `Accessible.description`, the place and the shown state its item's, the
// parent its nearest accessible ancestor; it has no children and offers
// actions. A stand-in says its role, adds its states and its actions.

#include <QAccessibleObject>

class QQuickItem;

namespace halcyonite::ui {

class QuickItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit QuickItemAccessible(QQuickItem* item);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QWindow* window() const override;
    // Invalid once the item is gone; else invisible, disabled, focusable and
    // focused as the item is.
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QQuickItem* item() const;
};

} // namespace halcyonite::ui
