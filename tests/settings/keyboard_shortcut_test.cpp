/*
 * Pins how a key code and its modifier bits become display text, a hot-key mask, a refusal and
 * JSON. Most tests are tables: a KeyboardShortcut goes through displayString, carbonModifierMask
 * or refusal, and the result is compared with literals written out in the row. The JSON tests pass
 * shortcuts through encodeKeyboardShortcut and decodeKeyboardShortcut, with Python as an
 * independent reader and writer of the same text. The tests share nothing but the bit constants
 * below, so their order does not matter.
 */
#include "settings/Json.h"
#include "settings/KeyboardShortcut.h"

#include "settings/PythonJsonPeer.h"

#include <gtest/gtest.h>

#include <limits>

namespace halcyonite {
namespace {

// The display text uses other words than these names: command shows as Ctrl, option as Alt and
// control as Super.
constexpr std::uint64_t command = KeyboardShortcut::commandBit;
constexpr std::uint64_t option = KeyboardShortcut::optionBit;
constexpr std::uint64_t control = KeyboardShortcut::controlBit;
constexpr std::uint64_t shift = KeyboardShortcut::shiftBit;
// This bit and the next lie outside the four modifiers; the tables mix them in to show that they
// are carried along but not interpreted.
constexpr std::uint64_t capsLock = 0x10000;
constexpr std::uint64_t function = 0x800000;

TEST(KeyboardShortcut, DisplayTextAndHotKeyMask)
{
    struct Row {
        KeyboardShortcut shortcut;
        const char* display;
        std::uint32_t mask;
    };
    // The mask is a sum of one value per modifier: command 256, shift 512, option 2048, control
    // 4096. The default shortcut has command, option and shift, so 256 + 2048 + 512 = 2816; all
    // four give 6912. The text keeps the order Ctrl, Alt, Shift, Super whatever order the bits are
    // listed in, and a key code without a name falls back to "Key" and its number.
    const Row table[] = {
        {KeyboardShortcut::defaultPauseResume(), "Ctrl+Alt+Shift+P", 2816},
        {{49, command | option | control | shift}, "Ctrl+Alt+Shift+Super+Space", 6912},
        {{52, 0}, "Key 52", 0},
        {{123, control}, "Super+Left", 4096},
        {{117, shift | command}, "Ctrl+Shift+Delete", 768},
        {{22, option}, "Alt+6", 2048},
        {{23, 0}, "5", 0},
        {{65535, command}, "Ctrl+Key 65535", 256},
        // Bits beyond the four change neither text nor mask.
        {{35, command | option | shift | capsLock | function}, "Ctrl+Alt+Shift+P", 2816},
        {{0, capsLock | function | 0x8000000000000000}, "A", 0},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.shortcut.displayString(), QString::fromUtf8(row.display));
        EXPECT_EQ(row.shortcut.carbonModifierMask(), row.mask) << row.display;
    }
}

// The one rule the recorder and the hot key both follow: some modifier,
// and Shift alone only with a key that types nothing.
TEST(KeyboardShortcut, WhichCombinationsCanPause)
{
    struct Row {
        KeyboardShortcut shortcut;
        // Empty means the combination is accepted.
        std::optional<ShortcutRefusal> refusal;
    };
    // Rows with key 40 walk through the rule: no modifier is refused, Shift alone is refused,
    // Shift with Super passes. Caps Lock does not count as a modifier, so adding it to Shift+K
    // leaves the refusal as it was.
    const Row rows[] = {
        {{40, shift}, ShortcutRefusal::shiftTypesText},   // Shift+K
        {{49, shift}, ShortcutRefusal::shiftTypesText},   // Shift+Space
        {{0x52, shift}, ShortcutRefusal::shiftTypesText}, // Shift+Num 0
        {{40, 0}, ShortcutRefusal::noModifier},           // K
        {{96, 0}, ShortcutRefusal::noModifier},           // F5
        {{40, capsLock | function}, ShortcutRefusal::noModifier},
        {{96, shift}, std::nullopt},            // Shift+F5
        {{123, shift}, std::nullopt},           // Shift+Left
        {{40, command | option}, std::nullopt}, // Ctrl+Alt+K
        {{40, shift | control}, std::nullopt},  // Shift+Super+K
        {{40, shift | capsLock}, ShortcutRefusal::shiftTypesText},
        {KeyboardShortcut::defaultPauseResume(), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.shortcut.refusal(), row.refusal) << row.shortcut.displayString().toStdString();
    EXPECT_EQ(shortcutRefusalMessage(ShortcutRefusal::noModifier), "Shortcut must include a modifier key.");
    EXPECT_EQ(shortcutRefusalMessage(ShortcutRefusal::shiftTypesText),
              "Shift alone can't go with a key that types text; add Ctrl, Alt or Super.");
}

TEST(KeyboardShortcut, DefaultIsCommandOptionShiftP)
{
    // 0x1A0000 is command 0x100000 + option 0x80000 + shift 0x20000. The extra parentheses keep
    // the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(KeyboardShortcut::defaultPauseResume(), (KeyboardShortcut{35, 0x1A0000}));
    EXPECT_EQ(pauseResumeShortcutDefaultsKey, "pause_resume_shortcut_v1");
}

TEST(KeyboardShortcut, EqualityComparesEveryBit)
{
    // Equal text does not imply equal shortcuts: Caps Lock is missing from the display string but
    // still takes part in the comparison.
    const KeyboardShortcut plain{35, command | option | shift};
    const KeyboardShortcut withCapsLock{35, command | option | shift | capsLock};
    EXPECT_EQ(plain.displayString(), withCapsLock.displayString());
    EXPECT_NE(plain, withCapsLock);
    EXPECT_NE(plain, (KeyboardShortcut{34, command | option | shift}));
}

TEST(KeyboardShortcut, JsonReadByPython)
{
    const auto text = encodeKeyboardShortcut(KeyboardShortcut::defaultPauseResume());
    EXPECT_EQ(text, R"({"keyCode":35,"modifiers":1703936})");
    // The largest key code and modifier values the record holds. The modifiers need all 64 bits,
    // so a writer that went through a double would round them and the digits Python reports would
    // differ.
    const KeyboardShortcut extreme{65535, std::numeric_limits<std::uint64_t>::max()};
    const auto described = testing::describeAllWithPython({text, encodeKeyboardShortcut(extreme)});
    EXPECT_EQ(described[0], R"({"keyCode":i35,"modifiers":i1703936})");
    EXPECT_EQ(described[1], R"({"keyCode":i65535,"modifiers":i18446744073709551615})");
}

TEST(KeyboardShortcut, JsonRoundTrip)
{
    // Covers both ends of the ranges, and a Caps Lock bit that has to survive storage although
    // nothing displays it.
    const KeyboardShortcut cases[] = {KeyboardShortcut::defaultPauseResume(),
                                      {0, 0},
                                      {65535, std::numeric_limits<std::uint64_t>::max()},
                                      {49, command | capsLock}};
    for (const auto& shortcut : cases) {
        const auto back = decodeKeyboardShortcut(encodeKeyboardShortcut(shortcut));
        // Stops here on a failed decode, because the next line dereferences the result.
        ASSERT_TRUE(back.ok()) << back.error().describe();
        EXPECT_EQ(*back, shortcut);
    }
    // Written by Python, with spaces and an extra member the record ignores.
    const auto python = testing::jsonFromPython(R"(json.dumps({"modifiers": 0x140000, "keyCode": 49, "note": "x"}))");
    const auto decoded = decodeKeyboardShortcut(python);
    ASSERT_TRUE(decoded.ok()) << python;
    // 0x140000 is 0x100000 + 0x40000, hence command and control. Member order does not matter
    // either: Python wrote the modifiers first.
    EXPECT_EQ(*decoded, (KeyboardShortcut{49, command | control}));
}

TEST(KeyboardShortcut, JsonDecodeFailures)
{
    struct Row {
        const char* json;
        // Null where the test requires a failure but leaves the wording open, as for malformed
        // JSON.
        const char* error;
    };
    // The limits are tested just outside the field: 18446744073709551616 is one more than the
    // largest 64-bit value, and 70000 is above 65535. Out-of-range numbers must be refused, not
    // wrapped; cut to 16 bits, 70000 would quietly become key 4464.
    const Row table[] = {
        {R"({"keyCode": 35})", "missing member \"modifiers\""},
        {R"({"modifiers": 0})", "missing member \"keyCode\""},
        {R"({"keyCode": 70000, "modifiers": 0})", "keyCode: number is not an integer in the range of its field"},
        {R"({"keyCode": -1, "modifiers": 0})", "keyCode: number is not an integer in the range of its field"},
        {R"({"keyCode": 3.5, "modifiers": 0})", "keyCode: number is not an integer in the range of its field"},
        {R"({"keyCode": 35, "modifiers": -1})", "modifiers: number is not an integer in the range of its field"},
        {R"({"keyCode": 35, "modifiers": 18446744073709551616})",
         "modifiers: number is not an integer in the range of its field"},
        {R"({"keyCode": "35", "modifiers": 0})", "keyCode: expected an integer, found a string"},
        {R"({"keyCode": null, "modifiers": 0})", "keyCode: expected an integer, found null"},
        {R"([35, 0])", "expected an object, found an array"},
        {R"({"keyCode": 35, "modifiers": 0)", nullptr},
        {R"({"keyCode": 35, "modifiers": 0} trailing)", nullptr},
        {"", nullptr},
    };
    for (const auto& row : table) {
        const auto result = decodeKeyboardShortcut(row.json);
        ASSERT_FALSE(result.ok()) << row.json;
        if (row.error) {
            EXPECT_EQ(result.error().describe(), row.error) << row.json;
        }
    }
}

} // namespace
} // namespace halcyonite
