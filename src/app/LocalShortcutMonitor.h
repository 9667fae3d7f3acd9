#pragma once
// The pause shortcut while one of our windows has the keyboard: the
// system-wide grab does not see keys the server gives our own windows
// through Qt's connection, so an application event filter watches key
// presses and swallows a match (Caps Lock, Num Lock and other keys' bits
// ignored), queueing the action instead. A held key's auto-repeat is
// swallowed without repeating the action.

#include "settings/KeyboardShortcut.h"

#include <QObject>

#include <functional>

namespace halcyonite {

class LocalShortcutMonitor : public QObject {
    Q_OBJECT

public:
    // Installed on the application until destroyed.
    LocalShortcutMonitor(KeyboardShortcut shortcut, std::function<void()> action, QObject* parent = nullptr);
    ~LocalShortcutMonitor() override;

    const KeyboardShortcut& shortcut() const { return shortcut_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardShortcut shortcut_;
    std::function<void()> action_;
};

} // namespace halcyonite
