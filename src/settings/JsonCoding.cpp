/*
 * Decodes JSON values into scalar fields. Each overload asks the value for its typed content and
 * assigns the output only after that succeeded, so a failed decode cannot leave a half-changed
 * field. Errors start with an empty path, which enclosing readers extend as they pass the error
 * outwards.
 */
#include "settings/JsonCoding.h"

namespace halcyonite {

JsonError jsonTypeMismatch(std::string_view expected, const JsonValue& found)
{
    return JsonError{"expected " + std::string(expected) + ", found " + std::string(jsonTypeName(found.type())), {}};
}

std::optional<JsonError> fromJson(const JsonValue& value, bool& out)
{
    const auto v = value.toBool();
    if (!v)
        return jsonTypeMismatch("a Boolean", value);
    out = *v;
    return std::nullopt;
}

std::optional<JsonError> fromJson(const JsonValue& value, float& out)
{
    // An empty toFloat() could mean a wrong kind or a number out of range, so testing the kind
    // first keeps the two messages apart.
    if (!value.isNumber())
        return jsonTypeMismatch("a number", value);
    const auto v = value.toFloat();
    if (!v)
        return JsonError{"number is beyond the range of a 32-bit float", {}};
    out = *v;
    return std::nullopt;
}

std::optional<JsonError> fromJson(const JsonValue& value, double& out)
{
    const auto v = value.toDouble();
    if (!v)
        return jsonTypeMismatch("a number", value);
    out = *v;
    return std::nullopt;
}

std::optional<JsonError> fromJson(const JsonValue& value, std::string& out)
{
    const auto* s = value.string();
    if (!s)
        return jsonTypeMismatch("a string", value);
    out = *s;
    return std::nullopt;
}

std::optional<JsonError> fromJson(const JsonValue& value, QString& out)
{
    const auto* s = value.string();
    if (!s)
        return jsonTypeMismatch("a string", value);
    out = QString::fromStdString(*s);
    return std::nullopt;
}

std::optional<JsonError> fromJson(const JsonValue& value, JsonValue& out)
{
    // Accepts every kind, null included.
    out = value;
    return std::nullopt;
}

} // namespace halcyonite
