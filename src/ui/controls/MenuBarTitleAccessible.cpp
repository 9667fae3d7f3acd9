#include "ui/controls/MenuBarTitleAccessible.h"

#include <QQuickItem>

namespace halcyonite::ui {

namespace {

QAccessibleInterface* menuBarTitleFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !item->inherits("QQuickMenuBarItem"))
        return nullptr;
    return new MenuBarTitleAccessible(item);
}

} // namespace

void MenuBarTitleAccessible::install()
{
    QAccessible::installFactory(&menuBarTitleFactory);
}

QAccessible::State MenuBarTitleAccessible::state() const
{
    QAccessible::State read = QuickItemAccessible::state();
    if (item())
        read.hasPopup = true;
    return read;
}

QStringList MenuBarTitleAccessible::actionNames() const
{
    return {pressAction(), showMenuAction()};
}

void MenuBarTitleAccessible::doAction(const QString& actionName)
{
    QQuickItem* title = item();
    if (!title || !title->isEnabled() || (actionName != pressAction() && actionName != showMenuAction()))
        return;
    // What the bar answers a press on a title with, by mouse or keyboard:
    // the title's menu opens, or closes when it is the one open.
    QMetaObject::invokeMethod(title, "triggered");
}

} // namespace halcyonite::ui
