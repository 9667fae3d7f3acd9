/*
 * Turns a KeyboardShortcut into a grab on the one hot key and runs the action when it is pressed.
 * Registering goes through the check, then the grab, then, on failure, a second grab of the
 * previous shortcut. The remembered shortcut and the hot key's own grabbed state are kept apart
 * and have to be read together. Errors come back as values, so an empty optional means success.
 */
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
        return shortcutRefusalMessage(reason);
    return QStringLiteral("Unable to register the global shortcut.");
}

GlobalHotkeyManager::GlobalHotkeyManager(std::function<void()> action, std::unique_ptr<platform::HotKey> hotKey,
                                         QObject* parent)
    : QObject(parent),
      hotKey_(hotKey ? std::move(hotKey) : std::make_unique<platform::HotKey>()),
      action_(std::move(action))
{
    connect(hotKey_.get(), &platform::HotKey::pressed, this, [this] {
        // By the time the queued call runs the manager may be gone, hence the guarded pointer. An
        // empty action is skipped, since calling an empty std::function throws.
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
    if (const auto refusal = shortcut.refusal())
        return RegistrationError{RegistrationError::Kind::invalidModifiers, 0, *refusal};
    return std::nullopt;
}

QString GlobalHotkeyManager::refusedStatus(const KeyboardShortcut& refused, const RegistrationError& why,
                                           const KeyboardShortcut& inUse, bool instead)
{
    // BadAccess is the one refusal whose cause is known: another client's
    // grab of the same combination.
    const QString reason = why.kind == RegistrationError::Kind::carbon && why.status == XCB_ACCESS
        ? QStringLiteral("Another program uses it.")
        : why.errorDescription();
    // The reason brings its own full stop, so none follows %2. All four texts go into one arg
    // call, which keeps a percent sign inside one of them from being taken for a placeholder.
    return QStringLiteral("Couldn't use %1. %2 %3 %4.")
        .arg(refused.displayString(), reason, inUse.displayString(),
             instead ? QStringLiteral("pauses instead") : QStringLiteral("still pauses"));
}

std::optional<GlobalHotkeyManager::RegistrationError>
GlobalHotkeyManager::registerShortcut(const KeyboardShortcut& shortcut)
{
    if (auto refused = check(shortcut))
        return refused;
    // Both halves matter: the same shortcut is grabbed again if its grab has been lost, while one
    // still held is left alone.
    if (registered_ == shortcut && hotKey_->isGrabbed())
        return std::nullopt;
    // With A registered and B taken by another program, grab(B) fails, grab(A) returns empty,
    // registered_ stays A and the caller gets B's error. If A cannot be taken back either, its
    // error makes the condition below true and registered_ is cleared.
    const auto error = grab(shortcut);
    if (!error) {
        registered_ = shortcut;
        return std::nullopt;
    }
    // The failed grab let the earlier one go first; it was ours a moment
    // ago, so it is taken back and still pauses.
    if (registered_ && grab(*registered_))
        registered_.reset();
    return error;
}

std::optional<GlobalHotkeyManager::RegistrationError> GlobalHotkeyManager::grab(const KeyboardShortcut& shortcut)
{
    const auto xKey = keys::xKeyCode(shortcut.keyCode);
    if (!xKey) {
        // Releases here too, so a failure for want of an X key also leaves nothing held and
        // registerShortcut can restore the earlier shortcut the same way.
        hotKey_->release();
        return RegistrationError{RegistrationError::Kind::carbon, 0};
    }
    switch (hotKey_->grab(*xKey, keys::xModifiers(shortcut.modifiers))) {
    case platform::HotKey::GrabResult::grabbed: return std::nullopt;
    // XCB_ACCESS is what refusedStatus looks for to say that another program holds the
    // combination; the other failures carry 0 and get the general message.
    case platform::HotKey::GrabResult::taken: return RegistrationError{RegistrationError::Kind::carbon, XCB_ACCESS};
    case platform::HotKey::GrabResult::refused:
    case platform::HotKey::GrabResult::unavailable: break;
    }
    return RegistrationError{RegistrationError::Kind::carbon, 0};
}

std::optional<KeyboardShortcut> GlobalHotkeyManager::registeredShortcut() const
{
    return hotKey_->isGrabbed() ? registered_ : std::nullopt;
}

bool GlobalHotkeyManager::isRegistered() const
{
    return hotKey_->isGrabbed();
}

} // namespace halcyonite
