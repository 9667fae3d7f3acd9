#include "ui/controls/MenuRowAccessible.h"

#include "ui/controls/ReaderKeyBinding.h"

#include <QKeySequence>
#include <QQuickItem>

namespace halcyonite::ui {

namespace {

QAccessibleInterface* menuRowFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !item->inherits("QQuickMenuItem"))
        return nullptr;
    return new MenuRowAccessible(item);
}

QString keyTextOf(const QVariant& shortcut)
{
    const QKeySequence key =
        shortcut.canConvert<QKeySequence>() ? shortcut.value<QKeySequence>() : QKeySequence(shortcut.toString());
    return key.toString(QKeySequence::NativeText);
}

} // namespace

void MenuRowAccessible::install()
{
    QAccessible::installFactory(&menuRowFactory);
}

bool MenuRowAccessible::opensSubmenu() const
{
    QQuickItem* own = item();
    return own && own->property("subMenu").value<QObject*>() != nullptr;
}

QString MenuRowAccessible::keyText() const
{
    QQuickItem* own = item();
    if (!own)
        return {};
    // The row's own label of its key; a row drawn by Qt Quick alone shows
    // its action's shortcut.
    const QVariant shown = own->property("keyText");
    if (shown.isValid())
        return shown.toString();
    const auto* action = own->property("action").value<QObject*>();
    return action ? keyTextOf(action->property("shortcut")) : QString();
}

QAccessible::State MenuRowAccessible::state() const
{
    QAccessible::State read = QuickItemAccessible::state();
    QQuickItem* own = item();
    if (!own)
        return read;
    // The arrows walk the rows of an open menu.
    read.focusable = true;
    if (own->property("checkable").toBool()) {
        read.checkable = true;
        read.checked = own->property("checked").toBool();
    }
    if (opensSubmenu())
        read.hasPopup = true;
    return read;
}

QString MenuRowAccessible::text(QAccessible::Text type) const
{
    return type == QAccessible::Accelerator ? keyText() : QuickItemAccessible::text(type);
}

QStringList MenuRowAccessible::actionNames() const
{
    // A widget menu's row that opens a submenu offers "Show Menu".
    if (opensSubmenu())
        return {showMenuAction(), pressAction()};
    return {pressAction()};
}

void MenuRowAccessible::doAction(const QString& actionName)
{
    QQuickItem* row = item();
    if (!row || !row->isEnabled() || !actionNames().contains(actionName))
        return;
    // What a click does: the row runs (its menu closes), or its submenu
    // opens.
    QMetaObject::invokeMethod(row, "triggered");
}

QAccessible::Role MenuRowAccessible::role() const
{
    // Qt 6.4's bridge has no check or radio menu item and drops the
    // checkable state: a reader knows a row can be checked only by a role
    // that can be. Our checkable rows are each one of a set of choices
    // (a theme, an appearance), which is a radio button's meaning.
    QQuickItem* own = item();
    return own && own->property("checkable").toBool() ? QAccessible::RadioButton : QAccessible::MenuItem;
}

QStringList MenuRowAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName != pressAction())
        return {};
    // The shown text as Qt reads keys: the desktop's "Super" is Qt's "Meta".
    QString shown = keyText();
    shown.replace(QLatin1String("Super+"), QLatin1String("Meta+"));
    const QString binding =
        ReaderKeyBinding::forShortcut(QKeySequence::fromString(shown, QKeySequence::PortableText));
    if (binding.isEmpty())
        return {};
    return {binding};
}

} // namespace halcyonite::ui
