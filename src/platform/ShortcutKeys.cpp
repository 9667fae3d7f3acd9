/*
 * Translates shortcut keys and modifiers between their stored form and evdev codes, X key codes
 * and masks, Qt modifiers and printed names. Two constant tables drive it all: a key table sorted
 * by stored code and a four-row modifier table. A stored code is found by bisecting the key table,
 * an evdev code through a reverse index built from that table at compile time, and the X functions
 * shift by 8 around those two lookups. Static assertions check the order and distinctness the
 * lookups rely on, so a misplaced or repeated row stops the build.
 */
#include "platform/ShortcutKeys.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace halcyonite::platform::ShortcutKeys {

namespace {

enum class Kind : std::uint8_t {
    text,    // types a character, alone or with Shift
    command, // function, arrow, navigation, media and the like
};

// Both codes are unique across the table, so a row can be found from either side. The name views a
// string literal and so stays valid for the life of the process.
struct KeyRow {
    std::uint16_t stored;
    std::uint16_t evdev;
    std::string_view name;
    Kind kind;
};

constexpr Kind T = Kind::text;
constexpr Kind C = Kind::command;

// One row a key position, in stored-code order so lookup can bisect. The
// evdev codes are those of linux/input-event-codes.h.
constexpr std::array<KeyRow, 107> keys{{
    {0x00, 30, "A", T},          {0x01, 31, "S", T},
    {0x02, 32, "D", T},          {0x03, 33, "F", T},
    {0x04, 35, "H", T},          {0x05, 34, "G", T},
    {0x06, 44, "Z", T},          {0x07, 45, "X", T},
    {0x08, 46, "C", T},          {0x09, 47, "V", T},
    {0x0A, 86, "<", T}, // the key beside left Shift on ISO boards
    {0x0B, 48, "B", T},          {0x0C, 16, "Q", T},
    {0x0D, 17, "W", T},          {0x0E, 18, "E", T},
    {0x0F, 19, "R", T},          {0x10, 21, "Y", T},
    {0x11, 20, "T", T},          {0x12, 2, "1", T},
    {0x13, 3, "2", T},           {0x14, 4, "3", T},
    {0x15, 5, "4", T},           {0x16, 7, "6", T},
    {0x17, 6, "5", T},           {0x18, 13, "=", T},
    {0x19, 10, "9", T},          {0x1A, 8, "7", T},
    {0x1B, 12, "-", T},          {0x1C, 9, "8", T},
    {0x1D, 11, "0", T},          {0x1E, 27, "]", T},
    {0x1F, 24, "O", T},          {0x20, 22, "U", T},
    {0x21, 26, "[", T},          {0x22, 23, "I", T},
    {0x23, 25, "P", T},          {0x24, 28, "Return", T},
    {0x25, 38, "L", T},          {0x26, 36, "J", T},
    {0x27, 40, "'", T},          {0x28, 37, "K", T},
    {0x29, 39, ";", T},          {0x2A, 43, "\\", T},
    {0x2B, 51, ",", T},          {0x2C, 53, "/", T},
    {0x2D, 49, "N", T},          {0x2E, 50, "M", T},
    {0x2F, 52, ".", T},          {0x30, 15, "Tab", T},
    {0x31, 57, "Space", T},      {0x32, 41, "`", T},
    {0x33, 14, "Backspace", T},  {0x35, 1, "Esc", C},
    {0x40, 187, "F17", C},       {0x41, 83, "Num .", T},
    {0x43, 55, "Num *", T},      {0x45, 78, "Num +", T},
    {0x48, 115, "Volume Up", C}, {0x49, 114, "Volume Down", C},
    {0x4A, 113, "Mute", C},      {0x4B, 98, "Num /", T},
    {0x4C, 96, "Num Enter", T},  {0x4E, 74, "Num -", T},
    {0x4F, 188, "F18", C},       {0x50, 189, "F19", C},
    {0x51, 117, "Num =", T},     {0x52, 82, "Num 0", T},
    {0x53, 79, "Num 1", T},      {0x54, 80, "Num 2", T},
    {0x55, 81, "Num 3", T},      {0x56, 75, "Num 4", T},
    {0x57, 76, "Num 5", T},      {0x58, 77, "Num 6", T},
    {0x59, 71, "Num 7", T},      {0x5A, 190, "F20", C},
    {0x5B, 72, "Num 8", T},      {0x5C, 73, "Num 9", T},
    {0x5D, 124, "Yen", T},       {0x5E, 89, "Ro", T},
    {0x5F, 95, "Num ,", T},      {0x60, 63, "F5", C},
    {0x61, 64, "F6", C},         {0x62, 65, "F7", C},
    {0x63, 61, "F3", C},         {0x64, 66, "F8", C},
    {0x65, 67, "F9", C},         {0x67, 87, "F11", C},
    {0x69, 183, "F13", C},       {0x6A, 186, "F16", C},
    {0x6B, 184, "F14", C},       {0x6D, 68, "F10", C},
    {0x6E, 127, "Menu", C},      {0x6F, 88, "F12", C},
    {0x71, 185, "F15", C},       {0x72, 110, "Insert", C}, // the Help position on the stored form's boards
    {0x73, 102, "Home", C},      {0x74, 104, "Page Up", C},
    {0x75, 111, "Delete", C},    {0x76, 62, "F4", C},
    {0x77, 107, "End", C},       {0x78, 60, "F2", C},
    {0x79, 109, "Page Down", C}, {0x7A, 59, "F1", C},
    {0x7B, 105, "Left", C},      {0x7C, 106, "Right", C},
    {0x7D, 108, "Down", C},      {0x7E, 103, "Up", C},
}};

// The comparison is strict, so a repeated stored code fails as well as a misplaced one. Gaps are
// fine: 0x33 is followed by 0x35.
constexpr bool storedCodesAscending()
{
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i - 1].stored >= keys[i].stored)
            return false;
    return true;
}
static_assert(storedCodesAscending());

// Evdev code → row index, built once at compile time (every evdev code in
// the table is below 256, so X key codes fit the protocol's byte).
constexpr std::array<std::int16_t, 256> evdevIndex = [] {
    std::array<std::int16_t, 256> index{};
    // Row 0 is a real key (A, evdev 30), so positions without a key need a negative mark rather
    // than zero.
    index.fill(-1);
    for (std::size_t i = 0; i < keys.size(); ++i)
        index[keys[i].evdev] = std::int16_t(i);
    return index;
}();

// If two rows shared an evdev code, the later would overwrite the earlier in the index, and the
// earlier row would no longer find itself. The first test keeps evdev + 8 within a byte; the
// highest code, 190 for F20, gives 198.
constexpr bool evdevCodesDistinct()
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].evdev + 8 > 255 || evdevIndex[keys[i].evdev] != std::int16_t(i))
            return false;
    return true;
}
static_assert(evdevCodesDistinct());

// Ties together the forms of one modifier. Each form is a single bit, so masking with it answers
// whether the modifier is held.
struct ModifierRow {
    std::uint64_t stored;
    std::uint16_t x;
    Qt::KeyboardModifier qt;
    const char* name;
};

// In the order Linux desktops print them.
constexpr ModifierRow modifiers[] = {
    {commandBit, xControlMask, Qt::ControlModifier, "Ctrl"},
    {optionBit, xMod1Mask, Qt::AltModifier, "Alt"},
    {shiftBit, xShiftMask, Qt::ShiftModifier, "Shift"},
    {controlBit, xMod4Mask, Qt::MetaModifier, "Super"},
};

// Asks the predicate once for each modifier row and collects the stored bits of those it accepts.
// Input bits without a row can't reach the result.
template <typename Held>
std::uint64_t storedBitsOf(Held held)
{
    std::uint64_t bits = 0;
    for (const auto& modifier : modifiers)
        if (held(modifier))
            bits |= modifier.stored;
    return bits;
}

const KeyRow* rowOfStored(std::uint16_t stored)
{
    const auto it = std::lower_bound(keys.begin(), keys.end(), stored,
                                     [](const KeyRow& row, std::uint16_t code) { return row.stored < code; });
    // The search stops at the first row not below the code, which for a gap is a neighbour: 0x34
    // lands on Esc at 0x35. Codes above 0x7E land on the end, which must be ruled out before the
    // row is read.
    return it != keys.end() && it->stored == stored ? &*it : nullptr;
}

} // namespace

std::optional<std::uint16_t> evdevCode(std::uint16_t storedKeyCode)
{
    if (const auto* row = rowOfStored(storedKeyCode))
        return row->evdev;
    return std::nullopt;
}

std::optional<std::uint16_t> storedKeyCode(std::uint16_t evdevCode)
{
    // The range test has to come first, as the index holds only 256 entries.
    if (evdevCode >= evdevIndex.size() || evdevIndex[evdevCode] < 0)
        return std::nullopt;
    return keys[std::size_t(evdevIndex[evdevCode])].stored;
}

std::optional<std::uint8_t> xKeyCode(std::uint16_t storedKeyCode)
{
    // Esc, stored as 0x35, has evdev code 1 and so X key code 9. The narrowing loses nothing, as
    // the static assertion on the evdev codes holds every sum to 255 or less.
    if (const auto evdev = evdevCode(storedKeyCode))
        return std::uint8_t(*evdev + 8);
    return std::nullopt;
}

std::optional<std::uint16_t> storedKeyCodeOfX(std::uint32_t xKeyCode)
{
    // Checked before subtracting and narrowing: a value below 8 would wrap around, and 65574 would
    // shrink to 30 and pass for the A key.
    if (xKeyCode < 8 || xKeyCode > 255)
        return std::nullopt;
    return storedKeyCode(std::uint16_t(xKeyCode - 8));
}

std::uint16_t xModifiers(std::uint64_t storedModifiers)
{
    std::uint16_t mask = 0;
    for (const auto& modifier : modifiers)
        if (storedModifiers & modifier.stored)
            mask |= modifier.x;
    return mask;
}

std::uint64_t storedModifiersOfX(std::uint32_t xState)
{
    // A state of 0x15 (Shift, Control and Num Lock) gives 0x120000, command and shift.
    return storedBitsOf([xState](const ModifierRow& modifier) { return (xState & modifier.x) != 0; });
}

std::uint64_t storedModifiers(Qt::KeyboardModifiers qtModifiers)
{
    return storedBitsOf([qtModifiers](const ModifierRow& modifier) { return qtModifiers.testFlag(modifier.qt); });
}

// A code outside the table counts as not typing text.
bool typesText(std::uint16_t storedKeyCode)
{
    const auto* row = rowOfStored(storedKeyCode);
    return row && row->kind == Kind::text;
}

std::optional<std::string_view> keyName(std::uint16_t storedKeyCode)
{
    if (const auto* row = rowOfStored(storedKeyCode))
        return row->name;
    return std::nullopt;
}

// The order comes from the modifier table, not from the bit values: code 0x23 with 0x120000 gives
// "Ctrl+Shift+P". Code 0x34 has no row, so without modifiers it gives "Key 52", in decimal.
QString displayText(std::uint16_t storedKeyCode, std::uint64_t storedModifiers)
{
    QStringList parts;
    for (const auto& modifier : modifiers)
        if (storedModifiers & modifier.stored)
            parts << QLatin1String(modifier.name);
    if (const auto name = keyName(storedKeyCode))
        parts << QString::fromUtf8(name->data(), qsizetype(name->size()));
    else
        parts << QStringLiteral("Key %1").arg(storedKeyCode);
    return parts.join(QLatin1Char('+'));
}

} // namespace halcyonite::platform::ShortcutKeys
