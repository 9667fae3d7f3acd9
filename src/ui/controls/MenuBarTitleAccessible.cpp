#include "ui/controls/MenuBarTitleAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace halcyonite::ui {

namespace {

QAccessibleInterface* menuBarTitleFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !item->inherits("QQuickMenuBarItem"))
        return nullptr;
    return new MenuBarTitleAccessible(item);
}

// The item's `Accessible` attached object, once QML or the control made it.
const QObject* accessibleAttached(const QObject* item)
{
    for (const QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

QString withoutMnemonic(QString text)
{
    // "&&" is a shown "&"; a single "&" marks the next letter as the key.
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at < text.size(); at = text.indexOf(u'&', at + 1))
        text.remove(at, 1);
    return text;
}

} // namespace

MenuBarTitleAccessible::MenuBarTitleAccessible(QQuickItem* title) : QAccessibleObject(title) {}

void MenuBarTitleAccessible::install()
{
    QAccessible::installFactory(&menuBarTitleFactory);
}

QQuickItem* MenuBarTitleAccessible::title() const
{
    return static_cast<QQuickItem*>(object());
}

QAccessibleInterface* MenuBarTitleAccessible::parent() const
{
    QQuickItem* item = title();
    if (!item)
        return nullptr;
    QQuickWindow* itemWindow = item->window();
    QQuickItem* content = itemWindow ? itemWindow->contentItem() : nullptr;
    // Items nobody made accessible (the bar's row of titles) have no
    // interface: the nearest that has one is the parent, and the window's
    // content item stands for the window.
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up == content)
            return QAccessible::queryAccessibleInterface(itemWindow);
        if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up))
            return found;
    }
    return nullptr;
}

QWindow* MenuBarTitleAccessible::window() const
{
    QQuickItem* item = title();
    return item ? item->window() : nullptr;
}

QAccessible::State MenuBarTitleAccessible::state() const
{
    QAccessible::State read;
    QQuickItem* item = title();
    if (!item) {
        read.invalid = true;
        return read;
    }
    if (!item->window() || !item->window()->isVisible() || !item->isVisible() || qFuzzyIsNull(item->opacity()))
        read.invisible = true;
    if (!item->isEnabled())
        read.disabled = true;
    if (item->activeFocusOnTab())
        read.focusable = true;
    if (item->hasActiveFocus())
        read.focused = true;
    read.hasPopup = true;
    return read;
}

QString MenuBarTitleAccessible::text(QAccessible::Text type) const
{
    QQuickItem* item = title();
    if (!item)
        return {};
    const QObject* attached = accessibleAttached(item);
    switch (type) {
    case QAccessible::Name: {
        const QString name = attached ? attached->property("name").toString() : QString();
        return name.isEmpty() ? withoutMnemonic(item->property("text").toString()) : name;
    }
    case QAccessible::Description: return attached ? attached->property("description").toString() : QString();
    default: return {};
    }
}

QRect MenuBarTitleAccessible::rect() const
{
    QQuickItem* item = title();
    if (!item || !item->window() || !item->isVisible() || qFuzzyIsNull(item->opacity()))
        return {};
    return QRect(item->mapToGlobal(QPointF(0, 0)).toPoint(), QSize(int(item->width()), int(item->height())));
}

void* MenuBarTitleAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList MenuBarTitleAccessible::actionNames() const
{
    return {pressAction(), showMenuAction()};
}

void MenuBarTitleAccessible::doAction(const QString& actionName)
{
    QQuickItem* item = title();
    if (!item || !item->isEnabled() || (actionName != pressAction() && actionName != showMenuAction()))
        return;
    // What the bar answers a press on a title with, by mouse or keyboard:
    // the title's menu opens, or closes when it is the one open.
    QMetaObject::invokeMethod(item, "triggered");
}

} // namespace halcyonite::ui
