#pragma once
// The global pause-and-resume shortcut.
//
// The stored form keeps the key code and modifier bits of the platform the
// settings format was first defined on (virtual key codes of the US key
// positions; command/option/control/shift flag bits), so shortcuts stay
// readable in every saved settings file. The hot-key layer translates them to
// X11 key codes and masks when it registers the key.
//
// Stored as JSON under "pause_resume_shortcut_v1":
//   {"keyCode":35,"modifiers":1703936}

#include "platform/ShortcutKeys.h"
#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halcyonite {

// Why a key combination cannot be the pause shortcut. The recorder refuses
// it before it is stored and the hot key refuses it before anything is
// grabbed, by this one rule.
enum class ShortcutRefusal {
    // None of Ctrl, Alt, Super, Shift: it would take a plain key everywhere.
    noModifier,
    // Shift alone with a key that types text (a letter, Space, Return…):
    // taking it would steal typing from every program.
    shiftTypesText,
};

// What the person is told, as a sentence.
QString shortcutRefusalMessage(ShortcutRefusal refusal);

inline constexpr std::string_view pauseResumeShortcutDefaultsKey = "pause_resume_shortcut_v1";

struct KeyboardShortcut {
    static constexpr std::uint64_t commandBit = platform::ShortcutKeys::commandBit;
    static constexpr std::uint64_t optionBit = platform::ShortcutKeys::optionBit;
    static constexpr std::uint64_t controlBit = platform::ShortcutKeys::controlBit;
    static constexpr std::uint64_t shiftBit = platform::ShortcutKeys::shiftBit;

    std::uint16_t keyCode = 0;
    // Every stored bit is kept and compared; only the four above are read.
    std::uint64_t modifiers = 0;

    // Command-Option-Shift-P.
    static constexpr KeyboardShortcut defaultPauseResume() { return {35, commandBit | optionBit | shiftBit}; }

    // "Ctrl+Alt+Shift+Super+Space", as Linux desktops print shortcuts; the
    // stored bits read as the keys they stand for here (platform/ShortcutKeys.h).
    QString displayString() const;

    // Whether the combination can pause the wallpaper at all; why not when
    // it cannot. Bits outside the four modifiers count for nothing.
    std::optional<ShortcutRefusal> refusal() const;

    // The modifier mask of the hot-key registration: 256 command, 512 shift,
    // 2048 option, 4096 control; other bits add nothing.
    std::uint32_t carbonModifierMask() const;

    friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

JsonValue toJson(const KeyboardShortcut& shortcut);
// Both members are required; a key code outside 16 bits or modifiers
// outside 64 unsigned bits is an error.
std::optional<JsonError> fromJson(const JsonValue& value, KeyboardShortcut& out);

std::string encodeKeyboardShortcut(const KeyboardShortcut& shortcut);
JsonResult<KeyboardShortcut> decodeKeyboardShortcut(std::string_view json);

} // namespace halcyonite
