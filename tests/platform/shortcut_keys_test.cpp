/*
 * Pins down how stored shortcuts, a 16-bit key code plus 64 bits of modifiers, translate to evdev
 * codes, X key codes and masks, Qt modifiers and display text, and back again. Hand-written tables
 * fix chosen values, and a sweep over the whole 16-bit range checks that keys survive the round
 * trip. The tests share only the constants at the top, so they can run in any order. Only the last
 * one needs an X server, whose keymap serves as an independent witness to the key table; without a
 * connection it is skipped.
 */
#include "platform/ShortcutKeys.h"

#include "platform/X11Connection.h"

#include <gtest/gtest.h>

#include <xcb/xcb_keysyms.h>

#include <cctype>
#include <cstdlib>
#include <map>

namespace halcyonite::platform {
namespace {

namespace keys = ShortcutKeys;

constexpr std::uint64_t command = keys::commandBit;
constexpr std::uint64_t option = keys::optionBit;
constexpr std::uint64_t control = keys::controlBit;
constexpr std::uint64_t shift = keys::shiftBit;
// These two are stored bits with no X or Qt counterpart in the tables below; they are mixed into
// the input to show that they change neither the X mask nor the text.
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t function = 0x800000;

// Every code the stored form has named since its first release; each must
// reach a real key here.
constexpr std::uint16_t namedStoredCodes[] = {
    0,  1,  2,  3,  4,  5,   6,   7,   8,   9,   11,  12,  13,  14,  15,  16,  17,  18,  19, 20,
    21, 22, 23, 25, 26, 28,  29,  31,  32,  34,  35,  36,  37,  38,  40,  45,  46,  48,  49, 51,
    53, 96, 97, 98, 99, 100, 101, 103, 109, 111, 117, 118, 120, 122, 123, 124, 125, 126,
};

TEST(ShortcutKeys, KeysByPosition)
{
    // An empty evdev marks a code with no key here; such rows expect no name and no X key code
    // either.
    struct Row {
        std::uint16_t stored;
        std::optional<std::uint16_t> evdev;
        std::optional<std::string_view> name;
        // Not the same as having a printable name: Return, Tab and Backspace count as typing text,
        // while Esc, Delete and the arrows do not.
        bool typesText;
    };
    const Row table[] = {
        {0, 30, "A", true},
        {35, 25, "P", true},
        {12, 16, "Q", true},
        {16, 21, "Y", true},
        {6, 44, "Z", true},
        {22, 7, "6", true},
        {23, 6, "5", true},
        {29, 11, "0", true},
        {10, 86, "<", true},
        {36, 28, "Return", true},
        {48, 15, "Tab", true},
        {49, 57, "Space", true},
        {51, 14, "Backspace", true},
        {82, 82, "Num 0", true},
        {76, 96, "Num Enter", true},
        {53, 1, "Esc", false},
        {117, 111, "Delete", false},
        {114, 110, "Insert", false},
        {122, 59, "F1", false},
        {99, 61, "F3", false},
        {111, 88, "F12", false},
        {105, 183, "F13", false},
        {90, 190, "F20", false},
        {123, 105, "Left", false},
        {126, 103, "Up", false},
        {121, 109, "Page Down", false},
        {72, 115, "Volume Up", false},
        // Modifier keys, gaps and codes past the table.
        {55, std::nullopt, std::nullopt, false},
        {56, std::nullopt, std::nullopt, false},
        {52, std::nullopt, std::nullopt, false},
        {127, std::nullopt, std::nullopt, false},
        {65535, std::nullopt, std::nullopt, false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(keys::evdevCode(row.stored), row.evdev) << row.stored;
        EXPECT_EQ(keys::keyName(row.stored), row.name) << row.stored;
        EXPECT_EQ(keys::typesText(row.stored), row.typesText) << row.stored;
        if (row.evdev) {
            // X key codes are evdev codes plus 8. Stored 0 ("A") is evdev 30 and so X 38, and both
            // of those must lead back to 0.
            EXPECT_EQ(keys::xKeyCode(row.stored), *row.evdev + 8) << row.stored;
            EXPECT_EQ(keys::storedKeyCode(*row.evdev), row.stored);
            EXPECT_EQ(keys::storedKeyCodeOfX(*row.evdev + 8u), row.stored);
        } else {
            EXPECT_FALSE(keys::xKeyCode(row.stored)) << row.stored;
        }
    }
}

TEST(ShortcutKeys, EveryStoredCodeThereAndBack)
{
    // The counter is wider than the code on purpose: a 16-bit one would wrap from 65535 to 0 and
    // the loop would never end.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto stored = std::uint16_t(code);
        const auto x = keys::xKeyCode(stored);
        // A key has a name exactly when it has an X key code. The keymap test below relies on this
        // when it dereferences the key code of any named key.
        EXPECT_EQ(x.has_value(), keys::keyName(stored).has_value()) << code;
        if (x) {
            EXPECT_GE(*x, 8) << code;
            // Coming back to the same code also rules out two stored codes sharing one X key,
            // since the reverse lookup can return only one of them.
            EXPECT_EQ(keys::storedKeyCodeOfX(*x), stored) << code;
        }
    }
    for (const auto code : namedStoredCodes)
        EXPECT_TRUE(keys::xKeyCode(code)) << code;
    // Every X key code that comes back names a key that goes there.
    for (std::uint32_t x = 0; x <= 300; ++x) {
        if (const auto stored = keys::storedKeyCodeOfX(x)) {
            EXPECT_EQ(keys::xKeyCode(*stored), x) << x;
        }
    }
    // 0 lies below the offset of 8, where an unsigned subtraction would wrap around, so it must
    // give no key.
    EXPECT_FALSE(keys::storedKeyCodeOfX(0));
    EXPECT_FALSE(keys::storedKeyCodeOfX(8 + 42)); // left Shift
    EXPECT_FALSE(keys::storedKeyCodeOfX(8 + 29)); // left Ctrl
    EXPECT_FALSE(keys::storedKeyCode(1000));
}

TEST(ShortcutKeys, Modifiers)
{
    struct Row {
        std::uint64_t stored;
        std::uint16_t x;
        // Command pairs with Ctrl and control with Meta (Mod4), not with the modifier of the same
        // name; swapping them would alter what every stored shortcut means.
        Qt::KeyboardModifiers qt;
    };
    const Row table[] = {
        {0, 0, Qt::NoModifier},
        {command, keys::xControlMask, Qt::ControlModifier},
        {option, keys::xMod1Mask, Qt::AltModifier},
        {control, keys::xMod4Mask, Qt::MetaModifier},
        {shift, keys::xShiftMask, Qt::ShiftModifier},
        {command | option | shift, 1 | 4 | 8, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier},
        {command | option | control | shift, 1 | 4 | 8 | 64,
         Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier},
    };
    for (const auto& row : table) {
        EXPECT_EQ(keys::xModifiers(row.stored), row.x) << row.stored;
        EXPECT_EQ(keys::storedModifiersOfX(row.x), row.stored) << row.x;
        EXPECT_EQ(keys::storedModifiers(row.qt), row.stored) << row.stored;
        // Locks, buttons and the unused modifiers never reach a shortcut.
        const std::uint32_t noise = keys::xLockMask | keys::xMod2Mask | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 12);
        // With the noise added, the shift row's mask of 1 must still read back as shift alone;
        // otherwise a shortcut would stop matching while Caps Lock or Num Lock is on.
        EXPECT_EQ(keys::storedModifiersOfX(row.x | noise), row.stored) << row.x;
        EXPECT_EQ(keys::storedModifiers(row.qt | Qt::KeypadModifier | Qt::GroupSwitchModifier), row.stored);
        // Stored bits outside the four add nothing.
        EXPECT_EQ(keys::xModifiers(row.stored | capsLock | function | 0x8000000000000000), row.x);
    }
}

TEST(ShortcutKeys, DisplayText)
{
    struct Row {
        std::uint16_t key;
        std::uint64_t modifiers;
        // The order is fixed as Ctrl, Alt, Shift, Super, whatever order the bits were combined in.
        // A code without a name falls back to its number, as in "Key 52".
        const char* text;
    };
    const Row table[] = {
        {35, command | option | shift, "Ctrl+Alt+Shift+P"},
        {49, command | option | control | shift, "Ctrl+Alt+Shift+Super+Space"},
        {123, control, "Super+Left"},
        {117, shift | command, "Ctrl+Shift+Delete"},
        {51, option, "Alt+Backspace"},
        {42, command, "Ctrl+\\"},
        {23, 0, "5"},
        {52, 0, "Key 52"},
        {65535, command, "Ctrl+Key 65535"},
        {35, command | option | shift | capsLock | function, "Ctrl+Alt+Shift+P"},
    };
    for (const auto& row : table)
        EXPECT_EQ(keys::displayText(row.key, row.modifiers), QString::fromUtf8(row.text));
}

// The table against the X server's own US keymap: the key each stored code
// lands on produces the symbol its name says.
TEST(ShortcutKeys, MatchesTheServersKeymap)
{
    auto x = X11Connection::open();
    if (!x)
        GTEST_SKIP() << "no X server";
    // Allocated by the xcb library and released by hand at the end; the checks inside the loop are
    // EXPECTs, which carry on after a failure, so the release is still reached.
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(x->raw());
    ASSERT_TRUE(symbols);
    const std::map<std::string_view, xcb_keysym_t> named{
        {"Return", 0xff0d},    {"Tab", 0xff09},    {"Space", 0x20},   {"Backspace", 0xff08}, {"Esc", 0xff1b},
        {"Delete", 0xffff},    {"Insert", 0xff63}, {"Home", 0xff50},  {"End", 0xff57},       {"Page Up", 0xff55},
        {"Page Down", 0xff56}, {"Left", 0xff51},   {"Up", 0xff52},    {"Right", 0xff53},     {"Down", 0xff54},
        {"Num Enter", 0xff8d}, {"Num *", 0xffaa},  {"Num +", 0xffab}, {"Num -", 0xffad},     {"Num /", 0xffaf},
        {"Menu", 0xff67},
    };
    int checked = 0;
    for (std::uint32_t code = 0; code < 128; ++code) {
        const auto name = keys::keyName(std::uint16_t(code));
        if (!name)
            continue;
        // The order of the cases matters: the letter F has to be taken as a single character
        // before the function keys are tried. F5 gives 0xffbe + 5 - 1 = 0xffc2, while F13 fails
        // the limit of 12, is not in the map either and is passed over.
        xcb_keysym_t expected = 0;
        if (name->size() == 1)
            expected = xcb_keysym_t(std::tolower(static_cast<unsigned char>((*name)[0])));
        else if (name->size() <= 3 && (*name)[0] == 'F' && std::atoi(name->data() + 1) <= 12)
            expected = 0xffbe + xcb_keysym_t(std::atoi(name->data() + 1)) - 1;
        else if (const auto it = named.find(*name); it != named.end())
            expected = it->second;
        else
            continue; // F13 on, keypad digits, media and Japanese keys depend on state and model
        // Column 0 holds the symbol without Shift, which is why letters are lowered first: "A"
        // expects 0x61, the keysym of "a".
        EXPECT_EQ(xcb_key_symbols_get_keysym(symbols, *keys::xKeyCode(std::uint16_t(code)), 0), expected)
            << std::string(*name);
        ++checked;
    }
    xcb_key_symbols_free(symbols);
    // Keys without an expected symbol are passed over silently, so this floor keeps the test from
    // succeeding after comparing next to nothing.
    EXPECT_GT(checked, 80);
}

} // namespace
} // namespace halcyonite::platform
