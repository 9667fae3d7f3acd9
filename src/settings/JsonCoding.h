#pragma once
// Typed conversions between JsonValue and the settings model's fields.
//
// Decoding: `std::optional<JsonError> fromJson(const JsonValue&, T& out)`
// returns no error and sets `out`, or returns what was wrong and leaves `out`
// as it was. Provided for bool, integers (range-checked), float, double,
// std::string, QString, JsonValue, every tabled enumeration (by raw value;
// an unknown text is an error, never a default), std::vector<T> of any of
// these and std::map<std::string, T> (a JSON object). A record adds its own overload beside it, found by argument-
// dependent lookup, and then lists of it decode too:
//
//   std::optional<JsonError> fromJson(const JsonValue& v, TickerBand& out);
//
// Encoding: JsonValue's constructors cover the scalars; toJson() adds the
// enumerations (as their raw value string), lists and maps (written in the
// map's own key order).
//
// Floats take the float nearest to the written number; a number beyond the
// float range is an error. Integers accept integral reals ("35.0") and refuse
// fractions and values out of the field's range.

#include "settings/EnumTable.h"
#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace halcyonite {

JsonError jsonTypeMismatch(std::string_view expected, const JsonValue& found);

std::optional<JsonError> fromJson(const JsonValue& value, bool& out);
std::optional<JsonError> fromJson(const JsonValue& value, float& out);
std::optional<JsonError> fromJson(const JsonValue& value, double& out);
std::optional<JsonError> fromJson(const JsonValue& value, std::string& out);
std::optional<JsonError> fromJson(const JsonValue& value, QString& out);
std::optional<JsonError> fromJson(const JsonValue& value, JsonValue& out);

template <std::integral T>
requires(!std::same_as<T, bool>) std::optional<JsonError> fromJson(const JsonValue& value, T& out)
{
    if (!value.isNumber())
        return jsonTypeMismatch("an integer", value);
    const auto v = value.toInteger<T>();
    if (!v)
        return JsonError{"number is not an integer in the range of its field", {}};
    out = *v;
    return std::nullopt;
}

template <TabledEnum E>
std::optional<JsonError> fromJson(const JsonValue& value, E& out)
{
    const auto* text = value.string();
    if (!text)
        return jsonTypeMismatch("a string", value);
    const auto parsed = parseEnum<E>(*text);
    if (!parsed)
        return JsonError{"\"" + *text + "\" is not one of the known values", {}};
    out = *parsed;
    return std::nullopt;
}

template <typename T>
std::optional<JsonError> fromJson(const JsonValue& value, std::vector<T>& out)
{
    const auto* items = value.array();
    if (!items)
        return jsonTypeMismatch("an array", value);
    std::vector<T> result;
    result.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        T element{};
        if (auto error = fromJson((*items)[i], element))
            return std::move(*error).withinIndex(i);
        result.push_back(std::move(element));
    }
    out = std::move(result);
    return std::nullopt;
}

template <typename T, typename Compare>
std::optional<JsonError> fromJson(const JsonValue& value, std::map<std::string, T, Compare>& out)
{
    const auto* members = value.object();
    if (!members)
        return jsonTypeMismatch("an object", value);
    std::map<std::string, T, Compare> result;
    for (const auto& member : *members) {
        T element{};
        if (auto error = fromJson(member.value, element))
            return std::move(*error).within(member.key);
        result.emplace(member.key, std::move(element));
    }
    out = std::move(result);
    return std::nullopt;
}

// Decodes a whole value, for callers that want a result rather than an out
// parameter: decodeJson<std::vector<float>>(value).
template <typename T>
JsonResult<T> decodeJson(const JsonValue& value)
{
    T result{};
    if (auto error = fromJson(value, result))
        return std::move(*error);
    return result;
}

template <TabledEnum E>
JsonValue toJson(E value)
{
    return JsonValue(rawValue(value));
}

template <typename T>
JsonValue toJson(const std::vector<T>& values)
{
    JsonArray items;
    items.reserve(values.size());
    for (const auto& v : values) {
        if constexpr (requires { toJson(v); })
            items.push_back(toJson(v));
        else
            items.emplace_back(v);
    }
    return items;
}

template <typename T, typename Compare>
JsonValue toJson(const std::map<std::string, T, Compare>& values)
{
    JsonObject members;
    for (const auto& [key, v] : values) {
        if constexpr (requires { toJson(v); })
            members.set(key, toJson(v));
        else
            members.set(key, JsonValue(v));
    }
    return members;
}

} // namespace halcyonite
