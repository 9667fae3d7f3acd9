#pragma once
// The system-wide pause shortcut: one hot key at a time, whose presses run
// the action handed in, queued on the main thread so that a press never
// changes settings from inside event dispatch.
//
// A shortcut is refused before anything is grabbed when it has none of Ctrl,
// Alt, Super, Shift, or when Shift alone goes with a key that types text (it
// would steal typing from every program); a refused shortcut leaves the hot
// key registered before in place. The X server refusing the grab (another
// program holds the combination, or there is no X server) leaves no hot key.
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

    // Success, or why not.
    std::optional<RegistrationError> registerShortcut(const KeyboardShortcut& shortcut);
    bool isRegistered() const;

private:
    std::unique_ptr<platform::HotKey> hotKey_;
    std::function<void()> action_;
};

} // namespace halcyonite
