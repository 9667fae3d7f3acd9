#pragma once
// JSON coding of the small records that travel inside a scene's list texts
// (ticker bands, helix and garden instances, the watering can). A record
// lists its members once, in declaration order, and both directions read
// that list:
//
//   constexpr auto fields = std::tuple{jsonField("positionX", &HelixInstance::positionX), ...};
//   JsonObject o = encodeJsonFields(instance, fields);
//   decodeJsonFields(value, instance, fields, MissingMember::isError);
//
// Encoding writes every member in list order. Decoding takes each listed
// member from the object, ignores members of other names, refuses a member
// of the wrong JSON type, and for a missing member either keeps the value the
// record already holds (its default) or refuses the object.

#include "settings/JsonCoding.h"
#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace halcyonite {

template <typename Record, typename T>
struct JsonField {
    std::string_view name;
    T Record::*member;
};

template <typename Record, typename T>
constexpr JsonField<Record, T> jsonField(std::string_view name, T Record::*member)
{
    return {name, member};
}

enum class MissingMember { keepsDefault, isError };

// Identifiers travel as their hyphenated text without braces.
inline JsonValue toJson(const QUuid& id)
{
    return JsonValue(id.toString(QUuid::WithoutBraces));
}

inline std::optional<JsonError> fromJson(const JsonValue& value, QUuid& out)
{
    const auto* text = value.string();
    if (!text)
        return jsonTypeMismatch("a string", value);
    const QUuid id = QUuid::fromString(QString::fromStdString(*text));
    // fromString also takes braced forms; a stored identifier has none.
    if (id.isNull() || text->size() != 36)
        return JsonError{"\"" + *text + "\" is not an identifier", {}};
    out = id;
    return std::nullopt;
}

namespace json_fields_detail {

template <typename T>
JsonValue encodeMember(const T& value)
{
    if constexpr (requires { toJson(value); })
        return toJson(value);
    else
        return JsonValue(value);
}

} // namespace json_fields_detail

template <typename Record, typename... Fields>
JsonObject encodeJsonFields(const Record& record, const std::tuple<Fields...>& fields)
{
    JsonObject object;
    std::apply(
        [&](const auto&... field) {
            (object.set(std::string(field.name), json_fields_detail::encodeMember(record.*(field.member))), ...);
        },
        fields);
    return object;
}

// On success `record` holds the decoded members over its previous values; on
// error it is left as it was.
template <typename Record, typename... Fields>
std::optional<JsonError> decodeJsonFields(const JsonValue& value, Record& record, const std::tuple<Fields...>& fields,
                                          MissingMember missing)
{
    const JsonObject* object = value.object();
    if (!object)
        return jsonTypeMismatch("an object", value);
    Record decoded = record;
    std::optional<JsonError> error;
    auto decodeOne = [&](const auto& field) {
        if (error)
            return;
        const JsonValue* member = object->find(field.name);
        if (!member) {
            if (missing == MissingMember::isError)
                error = JsonError{"missing member", std::string(field.name)};
            return;
        }
        if (auto problem = fromJson(*member, decoded.*(field.member)))
            error = std::move(*problem).within(field.name);
    };
    std::apply([&](const auto&... field) { (decodeOne(field), ...); }, fields);
    if (error)
        return error;
    record = std::move(decoded);
    return std::nullopt;
}

} // namespace halcyonite
