#pragma once
// Translation between stored shortcuts and the keys of the X server.
//
// A stored shortcut keeps the key code and modifier bits the settings format
// was first defined with: the virtual key code of a key position on a US
// keyboard, and command/option/control/shift flag bits. Here those are
// translated by key position, so a shortcut names the same physical key on
// every layout:
//
//   key       stored code ⇄ Linux input (evdev) code; X key code = evdev + 8
//   command   0x100000 ⇄ Ctrl   (X ControlMask)
//   option    0x080000 ⇄ Alt    (X Mod1Mask)
//   control   0x040000 ⇄ Super  (X Mod4Mask)
//   shift     0x020000 ⇄ Shift  (X ShiftMask)
//
// Modifier keys themselves, and keys without a stored code, have no
// translation. The lock modifiers (Caps Lock, Num Lock) are never part of a
// shortcut.

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <string_view>

namespace halcyonite::platform::ShortcutKeys {

inline constexpr std::uint64_t commandBit = 0x100000;
inline constexpr std::uint64_t optionBit = 0x80000;
inline constexpr std::uint64_t controlBit = 0x40000;
inline constexpr std::uint64_t shiftBit = 0x20000;
// The four bits above; every other stored bit is ignored by a match.
inline constexpr std::uint64_t modifierMask = 0x1E0000;

// The X core protocol's modifier masks that shortcuts use or must ignore.
inline constexpr std::uint16_t xShiftMask = 1 << 0;
inline constexpr std::uint16_t xLockMask = 1 << 1;
inline constexpr std::uint16_t xControlMask = 1 << 2;
inline constexpr std::uint16_t xMod1Mask = 1 << 3; // Alt
inline constexpr std::uint16_t xMod2Mask = 1 << 4; // Num Lock
inline constexpr std::uint16_t xMod4Mask = 1 << 6; // Super

// Linux input code of a stored key code; none for codes outside the table.
std::optional<std::uint16_t> evdevCode(std::uint16_t storedKeyCode);
// Stored key code of a Linux input code; none for keys outside the table.
std::optional<std::uint16_t> storedKeyCode(std::uint16_t evdevCode);

// X key code (evdev + 8) of a stored key code.
std::optional<std::uint8_t> xKeyCode(std::uint16_t storedKeyCode);
// Stored key code of an X key code, as X events and Qt's native scan codes
// on X carry it.
std::optional<std::uint16_t> storedKeyCodeOfX(std::uint32_t xKeyCode);

// X modifier mask of stored modifier bits (bits outside the four add nothing).
std::uint16_t xModifiers(std::uint64_t storedModifiers);
// Stored modifier bits of an X event's state; locks and buttons are dropped.
std::uint64_t storedModifiersOfX(std::uint32_t xState);
// Stored modifier bits of Qt's modifiers (Ctrl, Alt, Meta = Super, Shift).
std::uint64_t storedModifiers(Qt::KeyboardModifiers qtModifiers);

// Whether a key types text when pressed with Shift alone (letters, digits,
// punctuation, Space, Return, Tab, Backspace, the keypad). Shift with such a
// key is no shortcut: taking it would steal typing desktop-wide.
bool typesText(std::uint16_t storedKeyCode);

// The key's name as Linux desktops print it ("P", "Return", "Left", "F5");
// none for codes outside the table.
std::optional<std::string_view> keyName(std::uint16_t storedKeyCode);

// "Ctrl+Alt+Shift+Super+P": the held modifiers in the order Linux desktops
// print them, then the key's name, or "Key <code>" for a code without one.
QString displayText(std::uint16_t storedKeyCode, std::uint64_t storedModifiers);

} // namespace halcyonite::platform::ShortcutKeys
