#include "app/MenuKeyEquivalents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace halcyonite {

MenuKeyEquivalents::MenuKeyEquivalents(Rows rows, QObject* parent) : QObject(parent), rows_(std::move(rows))
{
    QCoreApplication::instance()->installEventFilter(this);
}

MenuKeyEquivalents::~MenuKeyEquivalents()
{
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

std::function<void()> MenuKeyEquivalents::actionFor(const std::vector<TrayMenuItem>& rows, QKeyCombination key)
{
    for (const TrayMenuItem& row : rows) {
        if (auto action = actionFor(row.children, key))
            return action;
        if (!row.isSeparator && row.action && row.keyEquivalent.count() == 1 && row.keyEquivalent[0] == key)
            // A greyed row's key is still its own: taken, and does nothing.
            return row.isEnabled ? row.action : [] {};
    }
    return {};
}

bool MenuKeyEquivalents::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the window first, then its items: read it once,
    // at the window.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || QGuiApplication::modalWindow())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Keypad and group-switch bits say where the key is, not which chord.
    const Qt::KeyboardModifiers chord =
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord == Qt::NoModifier || key->key() == 0 || key->key() == Qt::Key_unknown)
        return QObject::eventFilter(watched, event);
    std::function<void()> action = actionFor(rows_(), QKeyCombination(chord, Qt::Key(key->key())));
    if (!action)
        return QObject::eventFilter(watched, event);
    if (!key->isAutoRepeat())
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    return true;
}

} // namespace halcyonite
