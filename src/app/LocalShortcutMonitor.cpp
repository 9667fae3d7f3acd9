/*
 * Compares each key press the application delivers with one stored shortcut, and on a match
 * consumes the event and posts the action to the event loop. The constructor needs an existing
 * application object to filter.
 */
#include "app/LocalShortcutMonitor.h"

#include "platform/ShortcutKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace halcyonite {

namespace keys = platform::ShortcutKeys;

LocalShortcutMonitor::LocalShortcutMonitor(KeyboardShortcut shortcut, std::function<void()> action, QObject* parent)
    : QObject(parent), shortcut_(shortcut), action_(std::move(action))
{
    QCoreApplication::instance()->installEventFilter(this);
}

LocalShortcutMonitor::~LocalShortcutMonitor()
{
    // The application object may already be gone at this point; there is then no filter to take
    // off.
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool LocalShortcutMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The key by position, as the server numbers it; the modifiers as Qt
    // reads them (locks are not among them).
    const auto code = keys::storedKeyCodeOfX(key->nativeScanCode());
    const std::uint64_t held = keys::storedModifiers(key->modifiers());
    // The XOR leaves the bits where held and stored modifiers differ, so an extra modifier fails
    // the match just as a missing one does.
    if (!code || *code != shortcut_.keyCode || ((held ^ shortcut_.modifiers) & keys::modifierMask) != 0)
        return QObject::eventFilter(watched, event);
    // Queued on this object, the action is dropped if the monitor is destroyed before it runs.
    if (!key->isAutoRepeat())
        QMetaObject::invokeMethod(
            this, [this] { action_(); }, Qt::QueuedConnection);
    return true;
}

} // namespace halcyonite
