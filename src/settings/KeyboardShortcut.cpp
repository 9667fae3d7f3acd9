#include "settings/KeyboardShortcut.h"

#include "settings/JsonCoding.h"
#include "settings/JsonObjectReader.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace halcyonite {

namespace {

struct KeyNameRow {
    std::uint16_t code;
    std::string_view name;
};

// In key-code order, so lookup can bisect.
constexpr std::array<KeyNameRow, 58> keyNames{{
    {0, "A"},          {1, "S"},           {2, "D"},           {3, "F"},         {4, "H"},
    {5, "G"},          {6, "Z"},           {7, "X"},           {8, "C"},         {9, "V"},
    {11, "B"},         {12, "Q"},          {13, "W"},          {14, "E"},        {15, "R"},
    {16, "Y"},         {17, "T"},          {18, "1"},          {19, "2"},        {20, "3"},
    {21, "4"},         {22, "6"},          {23, "5"},          {25, "9"},        {26, "7"},
    {28, "8"},         {29, "0"},          {31, "O"},          {32, "U"},        {34, "I"},
    {35, "P"},         {36, "Return"},     {37, "L"},          {38, "J"},        {40, "K"},
    {45, "N"},         {46, "M"},          {48, "Tab"},        {49, "Space"},    {51, "Delete"},
    {53, "Esc"},       {96, "F5"},         {97, "F6"},         {98, "F7"},       {99, "F3"},
    {100, "F8"},       {101, "F9"},        {103, "F11"},       {109, "F10"},     {111, "F12"},
    {117, "Forward Delete"}, {118, "F4"},  {120, "F2"},        {122, "F1"},      {123, "Left Arrow"},
    {124, "Right Arrow"}, {125, "Down Arrow"}, {126, "Up Arrow"},
}};

constexpr bool keyNamesSorted()
{
    for (std::size_t i = 1; i < keyNames.size(); ++i)
        if (keyNames[i - 1].code >= keyNames[i].code)
            return false;
    return true;
}
static_assert(keyNamesSorted());

} // namespace

std::optional<std::string_view> keyName(std::uint16_t keyCode)
{
    const auto it = std::lower_bound(keyNames.begin(), keyNames.end(), keyCode,
                                     [](const KeyNameRow& row, std::uint16_t code) { return row.code < code; });
    if (it == keyNames.end() || it->code != keyCode)
        return std::nullopt;
    return it->name;
}

QString KeyboardShortcut::displayString() const
{
    QStringList parts;
    if (modifiers & commandBit)
        parts << QStringLiteral("\u2318");
    if (modifiers & optionBit)
        parts << QStringLiteral("\u2325");
    if (modifiers & controlBit)
        parts << QStringLiteral("\u2303");
    if (modifiers & shiftBit)
        parts << QStringLiteral("\u21E7");
    if (const auto name = keyName(keyCode))
        parts << QString::fromUtf8(name->data(), qsizetype(name->size()));
    else
        parts << QStringLiteral("Key %1").arg(keyCode);
    return parts.join(QStringLiteral(" + "));
}

std::uint32_t KeyboardShortcut::carbonModifierMask() const
{
    std::uint32_t mask = 0;
    if (modifiers & commandBit)
        mask += 256;
    if (modifiers & shiftBit)
        mask += 512;
    if (modifiers & optionBit)
        mask += 2048;
    if (modifiers & controlBit)
        mask += 4096;
    return mask;
}

JsonValue toJson(const KeyboardShortcut& shortcut)
{
    JsonObject object;
    object.set("keyCode", shortcut.keyCode).set("modifiers", shortcut.modifiers);
    return object;
}

std::optional<JsonError> fromJson(const JsonValue& value, KeyboardShortcut& out)
{
    KeyboardShortcut decoded;
    JsonObjectReader reader(value);
    reader.require("keyCode", decoded.keyCode).require("modifiers", decoded.modifiers);
    if (reader.error())
        return reader.error();
    out = decoded;
    return std::nullopt;
}

std::string encodeKeyboardShortcut(const KeyboardShortcut& shortcut)
{
    // Two integers: nothing the writer could refuse.
    return *JsonWriter::write(toJson(shortcut));
}

JsonResult<KeyboardShortcut> decodeKeyboardShortcut(std::string_view json)
{
    auto value = JsonReader::read(json);
    if (!value)
        return value.error();
    return decodeJson<KeyboardShortcut>(*value);
}

} // namespace halcyonite
