#pragma once
// The system-wide pause shortcut: one hot key at a time, whose presses run
// the action handed in, queued on the main thread so that a press never
// changes settings from inside event dispatch.
//
// A shortcut is refused before anything is grabbed when it cannot pause the
// wallpaper at all (KeyboardShortcut::refusal, the recorder's rule too). A
// refused shortcut, or one the X server will not grab (another program holds
// the combination), leaves the hot key registered before in place; without
// an X server there is no hot key at all.
// Main thread only.

#include "platform/HotKey.h"
#include "settings/KeyboardShortcut.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace halcyonite {

class GlobalHotkeyManager : public QObject {
    Q_OBJECT

public:
    struct RegistrationError {
        enum class Kind { carbon, invalidModifiers };
        Kind kind = Kind::carbon;
        // For carbon: the X error code, or 0 when the key has no X key or
        // there is no X server.
        std::int32_t status = 0;
        // For invalidModifiers: what is wrong with the combination.
        ShortcutRefusal reason = ShortcutRefusal::noModifier;

        QString errorDescription() const;
        friend bool operator==(const RegistrationError&, const RegistrationError&) = default;
    };

    static constexpr std::uint64_t modifierMask = 0x1E0000;

    // hotKey: null means one on $DISPLAY.
    explicit GlobalHotkeyManager(std::function<void()> action, std::unique_ptr<platform::HotKey> hotKey = {},
                                 QObject* parent = nullptr);
    ~GlobalHotkeyManager() override;

    // Whether a shortcut can be a system-wide one at all; the refusal when not.
    static std::optional<RegistrationError> check(const KeyboardShortcut& shortcut);

    // What the settings say when `refused` cannot pause and `inUse` does
    // instead (a fallback) or still (the one grabbed before):
    // "Couldn't use Ctrl+Alt+K. Another program uses it. Ctrl+Alt+Shift+P
    // still pauses."
    static QString refusedStatus(const KeyboardShortcut& refused, const RegistrationError& why,
                                 const KeyboardShortcut& inUse, bool instead);

    // Success, or why not.
    std::optional<RegistrationError> registerShortcut(const KeyboardShortcut& shortcut);
    bool isRegistered() const;
    // The shortcut the hot key answers to now; none when nothing is grabbed.
    std::optional<KeyboardShortcut> registeredShortcut() const;

private:
    std::optional<RegistrationError> grab(const KeyboardShortcut& shortcut);

    std::optional<KeyboardShortcut> registered_;
    std::unique_ptr<platform::HotKey> hotKey_;
    std::function<void()> action_;
};

} // namespace halcyonite
