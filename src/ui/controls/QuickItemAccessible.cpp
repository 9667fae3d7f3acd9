/*
 * Answers accessibility queries about a Qt Quick item by reading the live item at each call, with
 * no copy of its state. Every query fetches the item again through item() and has an answer for
 * the case that it is gone. Name and description come from the item's attached accessibility
 * object, found among its QObject children, and the parent is found by walking up the item tree.
 */
#include "ui/controls/QuickItemAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace halcyonite::ui {

namespace {

// The item's `Accessible` attached object, once QML or the control made it.
const QObject* accessibleAttached(const QQuickItem* item)
{
    for (const QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// After a removal the search resumes one character further on, so the second mark of a pair
// survives: "Save && &Quit" becomes "Save & Quit".
QString withoutMnemonic(QString text)
{
    // "&&" is a shown "&"; a single "&" marks the next letter as the key.
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at < text.size(); at = text.indexOf(u'&', at + 1))
        text.remove(at, 1);
    return text;
}

} // namespace

QuickItemAccessible::QuickItemAccessible(QQuickItem* item) : QAccessibleObject(item) {}

QQuickItem* QuickItemAccessible::item() const
{
    // The constructor takes nothing but a QQuickItem, which is what makes this static cast valid.
    // The result is null once the item is destroyed, so callers test it first.
    return static_cast<QQuickItem*>(object());
}

QAccessibleInterface* QuickItemAccessible::parent() const
{
    QQuickItem* own = item();
    if (!own)
        return nullptr;
    QQuickWindow* itemWindow = own->window();
    QQuickItem* content = itemWindow ? itemWindow->contentItem() : nullptr;
    // Items nobody made accessible (the bar's row of titles, a menu's list)
    // have no interface: the nearest that has one is the parent, and the
    // window's content item stands for the window.
    for (QQuickItem* up = own->parentItem(); up; up = up->parentItem()) {
        // Tested before the query, so that the walk ends with the window's interface and not with
        // one for its content item.
        if (up == content)
            return QAccessible::queryAccessibleInterface(itemWindow);
        if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up))
            return found;
    }
    return nullptr;
}

QWindow* QuickItemAccessible::window() const
{
    QQuickItem* own = item();
    return own ? own->window() : nullptr;
}

QAccessible::State QuickItemAccessible::state() const
{
    QAccessible::State read;
    QQuickItem* own = item();
    if (!own) {
        read.invalid = true;
        return read;
    }
    // isVisible() already takes hidden ancestors into account, while opacity() is the item's own
    // value alone.
    if (!own->window() || !own->window()->isVisible() || !own->isVisible() || qFuzzyIsNull(own->opacity()))
        read.invisible = true;
    if (!own->isEnabled())
        read.disabled = true;
    // Focusable means reachable by Tab here; an item focused in another way can be focused without
    // being focusable.
    if (own->activeFocusOnTab())
        read.focusable = true;
    if (own->hasActiveFocus())
        read.focused = true;
    return read;
}

QString QuickItemAccessible::text(QAccessible::Text type) const
{
    QQuickItem* own = item();
    if (!own)
        return {};
    const QObject* attached = accessibleAttached(own);
    switch (type) {
    case QAccessible::Name: {
        const QString name = attached ? attached->property("name").toString() : QString();
        // An empty name counts as unset. Only the fallback text loses its mnemonic marks; a name
        // that was set is returned as written.
        return name.isEmpty() ? withoutMnemonic(own->property("text").toString()) : name;
    }
    case QAccessible::Description: return attached ? attached->property("description").toString() : QString();
    default: return {};
    }
}

QRect QuickItemAccessible::rect() const
{
    QQuickItem* own = item();
    if (!own || !own->window() || !own->isVisible() || qFuzzyIsNull(own->opacity()))
        return {};
    return QRect(own->mapToGlobal(QPointF(0, 0)).toPoint(), QSize(int(own->width()), int(own->height())));
}

void* QuickItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the action interface is the second base class, at another address than the
    // object's start, and a void pointer cannot be adjusted by the caller afterwards.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

} // namespace halcyonite::ui
