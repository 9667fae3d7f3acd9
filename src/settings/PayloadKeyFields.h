/*
 * Turns a compile-time member path into a finished row of the key table. A row builder
 * instantiates a reader and a writer for its path and passes their addresses to row(), with the
 * property found from the path's first member. At run time the reader wraps the field in a
 * PayloadValue, and the writer takes it out again by type with std::get. A reader and writer of
 * one row must therefore agree on the alternative, or std::get throws.
 */
#pragma once
// Builders for the rows of the payload key table. A row names its field by
// the path of members from SettingsValues down to it, so the same path serves
// reading and writing and the compiler checks it:
//
//   number<&SettingsValues::weather, &WeatherParameters::rain, &WeatherRainParameters::rate>("rainRate")
//
// The first member of the path decides the published property the write
// goes through (here `weather`). Only the key table includes this header.

#include "settings/EnumTable.h"
#include "settings/PayloadIndex.h"
#include "settings/PayloadKey.h"
#include "settings/SettingsPropertyTable.h"

#include <QString>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace halcyonite::payload_fields {

template <auto... Path>
auto& field(SettingsValues& values)
{
    // The fold applies the members left to right: the path weather, rain, rate becomes
    // ((values.*weather).*rain).*rate. The result is a reference into values, so it lives no
    // longer than values does.
    return (values.*....*Path);
}

template <auto... Path>
const auto& field(const SettingsValues& values)
{
    return (values.*....*Path);
}

// The rest of the path is dropped, so rainRate and fogSpeed both resolve to the property of
// weather.
template <auto First, auto...>
constexpr SettingsProperty propertyOfPath = propertyOfMember<First>();

inline PayloadValue numberValue(float value)
{
    // Alternatives are built by position, which rules out an implicit conversion picking another
    // one. The writers fetch by type, so positions 0 to 3 must stay float, bool, QString and
    // std::vector<float>.
    return PayloadValue(std::in_place_index<0>, value);
}

inline PayloadValue flagValue(bool value)
{
    return PayloadValue(std::in_place_index<1>, value);
}

inline PayloadValue textValue(QString value)
{
    return PayloadValue(std::in_place_index<2>, std::move(value));
}

inline PayloadValue componentsValue(std::vector<float> value)
{
    return PayloadValue(std::in_place_index<3>, std::move(value));
}

inline QString rawText(std::string_view raw)
{
    // The length is passed because a string_view need not end in a null. Each byte becomes one
    // character, which fits ASCII names.
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

// Readers and writers of one field, by kind.

template <auto... Path>
PayloadValue readNumber(const SettingsValues& values)
{
    return numberValue(static_cast<float>(field<Path...>(values))); // 64-bit controls narrowed
}

template <auto... Path>
void writeNumber(SettingsValues& values, const PayloadValue& value)
{
    auto& target = field<Path...>(values);
    // The float is cast back to the field's own type, so a 64-bit control that has been through a
    // payload keeps float precision only.
    target = static_cast<std::remove_cvref_t<decltype(target)>>(std::get<float>(value));
}

template <auto... Path>
PayloadValue readFlag(const SettingsValues& values)
{
    return flagValue(field<Path...>(values));
}

template <auto... Path>
void writeFlag(SettingsValues& values, const PayloadValue& value)
{
    field<Path...>(values) = std::get<bool>(value);
}

template <auto... Path>
PayloadValue readText(const SettingsValues& values)
{
    return textValue(field<Path...>(values));
}

template <auto... Path>
void writeText(SettingsValues& values, const PayloadValue& value)
{
    field<Path...>(values) = std::get<QString>(value);
}

template <auto... Path>
PayloadValue readChoice(const SettingsValues& values)
{
    return textValue(rawText(rawValue(field<Path...>(values))));
}

template <auto Fallback, auto... Path>
void writeChoice(SettingsValues& values, const PayloadValue& value)
{
    const std::string text = std::get<QString>(value).toStdString();
    // The view points into text, which is why text is a named local. The assignment always
    // happens, unlike in writeIndex and writeVector, which may leave the field alone.
    field<Path...>(values) = parseEnumOr(std::string_view(text), Fallback);
}

template <auto... Path>
PayloadValue readIndex(const SettingsValues& values)
{
    return numberValue(static_cast<float>(field<Path...>(values)));
}

template <auto... Path>
void writeIndex(SettingsValues& values, const PayloadValue& value)
{
    // A number that yields no index leaves the old selection in place. The list's length is not
    // consulted here; the row carries listCount for that.
    if (const auto index = truncatedIndex(std::get<float>(value)))
        field<Path...>(values) = *index;
}

template <auto... Path>
PayloadValue readVector(const SettingsValues& values)
{
    return componentsValue(field<Path...>(values).components());
}

template <auto... Path>
void writeVector(SettingsValues& values, const PayloadValue& value)
{
    // When the components do not form a colour, the field keeps its previous value.
    if (const auto colour = RGBColor::fromComponents(std::get<std::vector<float>>(value)))
        field<Path...>(values) = *colour;
}

// Rows.

constexpr PayloadKey row(std::string_view key, PayloadMap map, PayloadRule rule,
                         PayloadValue (*read)(const SettingsValues&), PayloadWrite write)
{
    // All three write slots get the same entry, but writeCount makes only the first one count
    // until withWrite adds more.
    PayloadKey k{key, map, rule, read, {write, write, write}};
    k.writeCount = 1;
    return k;
}

template <auto... Path>
constexpr PayloadKey number(std::string_view key)
{
    return row(key, PayloadMap::numbers, PayloadRule::number, &readNumber<Path...>,
               {propertyOfPath<Path...>, &writeNumber<Path...>});
}

template <auto... Path>
constexpr PayloadKey flag(std::string_view key)
{
    return row(key, PayloadMap::bools, PayloadRule::flag, &readFlag<Path...>,
               {propertyOfPath<Path...>, &writeFlag<Path...>});
}

template <auto... Path>
constexpr PayloadKey text(std::string_view key)
{
    return row(key, PayloadMap::strings, PayloadRule::text, &readText<Path...>,
               {propertyOfPath<Path...>, &writeText<Path...>});
}

template <auto Fallback, auto... Path>
constexpr PayloadKey choice(std::string_view key)
{
    // Fallback is deduced on its own, so its type is compared with the field's. The reference that
    // field() returns is stripped first, or the types would never match.
    static_assert(std::is_same_v<decltype(Fallback),
                                 std::remove_cvref_t<decltype(field<Path...>(std::declval<SettingsValues&>()))>>,
                  "the fallback must be a case of the field's own enumeration");
    PayloadKey k = row(key, PayloadMap::strings, PayloadRule::choice, &readChoice<Path...>,
                       {propertyOfPath<Path...>, &writeChoice<Fallback, Path...>});
    // Stored as raw text, the same form readChoice produces.
    k.fallback = rawValue(Fallback);
    return k;
}

template <auto... Path>
constexpr PayloadKey index(std::string_view key, PayloadRule rule, std::size_t (*listCount)(const SettingsValues&))
{
    PayloadKey k =
        row(key, PayloadMap::numbers, rule, &readIndex<Path...>, {propertyOfPath<Path...>, &writeIndex<Path...>});
    // A function rather than a number, because the length depends on the settings at hand.
    k.listCount = listCount;
    return k;
}

// A three-component colour field of a record (x, y, z lanes).
template <auto... Path>
constexpr PayloadKey vector3(std::string_view key)
{
    PayloadKey k = row(key, PayloadMap::colors, PayloadRule::colour, &readVector<Path...>,
                       {propertyOfPath<Path...>, &writeVector<Path...>});
    k.minComponents = 3;
    k.maxComponents = 3;
    return k;
}

} // namespace halcyonite::payload_fields
