#pragma once
// Reads the members of one JSON object into a record's fields, keeping the
// first error:
//
//   JsonObjectReader reader(value);
//   KeyboardShortcut s;
//   reader.require("keyCode", s.keyCode).require("modifiers", s.modifiers);
//   if (auto error = reader.error()) return *error;
//
// require(): a missing member or a value of the wrong kind is an error.
// optional(): a missing or null member leaves the field as it was.
// Members the record does not know are ignored. Errors carry the member's
// path ("colors.tint[3]: expected a number, found a string").

#include "settings/JsonCoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace halcyonite {

class JsonObjectReader {
public:
    explicit JsonObjectReader(const JsonValue& value) : object_(value.object())
    {
        if (!object_)
            error_ = jsonTypeMismatch("an object", value);
    }
    // The reader refers to the value; it must outlive the reader.
    explicit JsonObjectReader(JsonValue&&) = delete;

    template <typename T>
    JsonObjectReader& require(std::string_view key, T& out)
    {
        if (const auto* value = member(key, true))
            decode(key, *value, out);
        return *this;
    }

    template <typename T>
    JsonObjectReader& optional(std::string_view key, T& out)
    {
        if (const auto* value = member(key, false); value && !value->isNull())
            decode(key, *value, out);
        return *this;
    }

    // The member itself, or null (and, when required, an error) if absent.
    const JsonValue* member(std::string_view key, bool required = true)
    {
        if (error_)
            return nullptr;
        const auto* value = object_->find(key);
        if (!value && required)
            error_ = JsonError{"missing member \"" + std::string(key) + "\"", {}};
        return value;
    }

    // Records a validation failure found by the caller.
    void fail(std::string_view key, std::string message)
    {
        if (!error_)
            error_ = JsonError{std::move(message), std::string(key)};
    }

    bool ok() const { return !error_; }
    const std::optional<JsonError>& error() const { return error_; }

private:
    template <typename T>
    void decode(std::string_view key, const JsonValue& value, T& out)
    {
        if (auto e = fromJson(value, out))
            error_ = std::move(*e).within(key);
    }

    const JsonObject* object_ = nullptr;
    std::optional<JsonError> error_;
};

} // namespace halcyonite
