#include "app/GlobalHotkeyManager.h"

#include "platform/HotKey.h"
#include "platform/ShortcutKeys.h"

#include <QPointer>

#include <xcb/xproto.h>

namespace halcyonite {

namespace keys = platform::ShortcutKeys;

QString GlobalHotkeyManager::RegistrationError::errorDescription() const
{
    // X names no reason for a refused grab, so every refusal reads the same.
    if (kind == Kind::invalidModifiers)
        return QStringLiteral("Shortcuts must include a modifier key.");
    return QStringLiteral("Unable to register the global shortcut.");
}

GlobalHotkeyManager::GlobalHotkeyManager(std::function<void()> action, std::unique_ptr<platform::HotKey> hotKey,
                                         QObject* parent)
    : QObject(parent),
      hotKey_(hotKey ? std::move(hotKey) : std::make_unique<platform::HotKey>()),
      action_(std::move(action))
{
    connect(hotKey_.get(), &platform::HotKey::pressed, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<GlobalHotkeyManager>(this)] {
                if (self && self->action_)
                    self->action_();
            },
            Qt::QueuedConnection);
    });
}

GlobalHotkeyManager::~GlobalHotkeyManager() = default;

std::optional<GlobalHotkeyManager::RegistrationError> GlobalHotkeyManager::check(const KeyboardShortcut& shortcut)
{
    const std::uint64_t held = shortcut.modifiers & modifierMask;
    if (held == 0 || (held == keys::shiftBit && keys::typesText(shortcut.keyCode)))
        return RegistrationError{RegistrationError::Kind::invalidModifiers, 0};
    return std::nullopt;
}

std::optional<GlobalHotkeyManager::RegistrationError>
GlobalHotkeyManager::registerShortcut(const KeyboardShortcut& shortcut)
{
    if (auto refused = check(shortcut))
        return refused;
    const auto xKey = keys::xKeyCode(shortcut.keyCode);
    if (!xKey) {
        hotKey_->release();
        return RegistrationError{RegistrationError::Kind::carbon, 0};
    }
    switch (hotKey_->grab(*xKey, keys::xModifiers(shortcut.modifiers))) {
    case platform::HotKey::GrabResult::grabbed: return std::nullopt;
    case platform::HotKey::GrabResult::taken: return RegistrationError{RegistrationError::Kind::carbon, XCB_ACCESS};
    case platform::HotKey::GrabResult::refused:
    case platform::HotKey::GrabResult::unavailable: break;
    }
    return RegistrationError{RegistrationError::Kind::carbon, 0};
}

bool GlobalHotkeyManager::isRegistered() const
{
    return hotKey_->isGrabbed();
}

} // namespace halcyonite
