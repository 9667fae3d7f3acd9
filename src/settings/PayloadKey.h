#pragma once
// One key of the scene payload: the row of the key table that capture,
// apply, reset, the uniform fill and the panels all read.
//
// A scene payload holds four maps keyed by setting name (numbers, bools,
// strings, colours). Each key stands in exactly one map and reaches one field
// of SettingsValues. The row says
//   - where it stands: the key text and its map;
//   - how its value is read for a scene: `read` gives the field in its
//     payload form (a 64-bit control narrowed, an index as a float, a choice
//     as its raw value, a list as its JSON text, a colour as its components);
//   - how a scene's value is put back: `rule` says what is usable and what
//     happens when the key is absent, and `writes` lists the published
//     properties written, in order, each with the function that puts the
//     value into a copy of the settings. Most keys make one write; a colour
//     with a store colour picker makes two (record, then picker); the watering
//     can's colour three (red, green, blue); the ticker bands two (bands, then
//     the selected index clamped to them).
// The row's defaults are those of `read(SettingsValues{})`.

#include "settings/SettingsProperty.h"
#include "settings/SettingsValues.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace halcyonite {

enum class PayloadMap : std::uint8_t { numbers, bools, strings, colors };

// A value as it stands in its map; the alternative's index is the map's.
using PayloadValue = std::variant<float, bool, QString, std::vector<float>>;

constexpr PayloadMap mapOf(const PayloadValue& value)
{
    return static_cast<PayloadMap>(value.index());
}

// How apply treats a key's value. A value in another map than the key's
// counts as absent. Numbers and colour components that are not finite count
// as absent too, so one damaged scene cannot put a value into the settings
// that no later save could write.
enum class PayloadRule : std::uint8_t {
    number, // the float as it is; absent: the current value is written again
    flag,   // the Bool; absent: the current value
    text,   // the text as it is, empty included; absent: the current text
    choice, // the case of that raw value, else `fallback`; absent: the current case
    // Truncated toward zero and clamped to 0 ... max(count, 1) - 1 of the
    // list the group applied just before; absent: the current index.
    index,
    // The ticker's index comes before its bands: converted now, clamped by
    // the bands' second write once they are in.
    indexUnclamped,
    colour,        // written only with at least `minComponents` values
    list,          // absent counts as the empty text: the default list
    listIfPresent, // absent: the current list stays
    // Absent: one instance is built from the current first one and the
    // group's helixStrand keys, and written once.
    helixList,
    helixStrand, // never written by itself; read while building that instance
};

struct PayloadWrite {
    SettingsProperty target;
    void (*write)(SettingsValues& values, const PayloadValue& value);
};

struct PayloadKey {
    std::string_view key;
    PayloadMap map;
    PayloadRule rule;
    PayloadValue (*read)(const SettingsValues& values);
    std::array<PayloadWrite, 3> writes;
    std::uint8_t writeCount = 1;
    // Colour keys: fewer values are unusable; more than maxComponents are ignored.
    std::uint8_t minComponents = 0;
    std::uint8_t maxComponents = 0;
    // Index keys: the length of the list the index selects in.
    std::size_t (*listCount)(const SettingsValues& values) = nullptr;
    // Choice keys: the raw value used when a scene names no known case.
    std::string_view fallback = {};

    std::span<const PayloadWrite> writeSteps() const { return {writes.data(), writeCount}; }
    // The property of the first write: where the field lives.
    SettingsProperty property() const { return writes[0].target; }
};

} // namespace halcyonite
