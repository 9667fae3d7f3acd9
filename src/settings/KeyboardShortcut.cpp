/*
 * Holds the rules and conversions of the pause shortcut: whether a combination is usable, its
 * registration mask, and its JSON form. Encoding goes through toJson and the writer; decoding goes
 * through the reader and then fromJson, so malformed text and wrong members both come back as
 * errors.
 */
#include "settings/KeyboardShortcut.h"

#include "settings/JsonCoding.h"
#include "settings/JsonObjectReader.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

namespace halcyonite {

QString shortcutRefusalMessage(ShortcutRefusal refusal)
{
    switch (refusal) {
    case ShortcutRefusal::noModifier: return QStringLiteral("Shortcut must include a modifier key.");
    case ShortcutRefusal::shiftTypesText:
        return QStringLiteral("Shift alone can't go with a key that types text; add Ctrl, Alt or Super.");
    }
    return {};
}

std::optional<ShortcutRefusal> KeyboardShortcut::refusal() const
{
    // Masking first lets the equality test below mean Shift alone, even when the stored modifiers
    // carry other bits.
    const std::uint64_t held = modifiers & platform::ShortcutKeys::modifierMask;
    if (held == 0)
        return ShortcutRefusal::noModifier;
    if (held == shiftBit && platform::ShortcutKeys::typesText(keyCode))
        return ShortcutRefusal::shiftTypesText;
    return std::nullopt;
}

QString KeyboardShortcut::displayString() const
{
    return platform::ShortcutKeys::displayText(keyCode, modifiers);
}

std::uint32_t KeyboardShortcut::carbonModifierMask() const
{
    // Each held modifier adds its own bit. Command, option and shift give 256 + 2048 + 512 = 2816.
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
    // Decoding fills a local copy, so a missing or unusable member leaves the caller's shortcut
    // untouched.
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
