#pragma once
// One JSON value as the settings model writes and reads it. See Json.h for
// the codec as a whole.
//
// Integers and reals are separate kinds: a key code stays an integer, a
// slider value stays a real. A real remembers whether it came from a 32-bit
// float, so the writer prints the shortest text that reads back as that same
// float (0.1f prints "0.1", not "0.10000000149011612"). Objects keep their
// members in insertion order, which is the order they are written in.

#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace halcyonite {

class JsonValue;
struct JsonMember;

enum class JsonType { null, boolean, integer, real, string, array, object };

std::string_view jsonTypeName(JsonType type);

using JsonArray = std::vector<JsonValue>;

// Members in insertion order; keys are unique.
class JsonObject {
public:
    using const_iterator = std::vector<JsonMember>::const_iterator;

    // Everything that touches the members is out of line: JsonMember is not
    // complete here, and clang instantiates the vector's members where they
    // are named.
    JsonObject();
    JsonObject(const JsonObject&);
    JsonObject(JsonObject&&) noexcept;
    JsonObject& operator=(const JsonObject&);
    JsonObject& operator=(JsonObject&&) noexcept;
    ~JsonObject();

    // Appends a member, or replaces the value of an existing key in place.
    JsonObject& set(std::string key, JsonValue value);

    const JsonValue* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    std::size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;

    friend bool operator==(const JsonObject&, const JsonObject&);

private:
    std::vector<JsonMember> members_;
};

class JsonValue {
public:
    JsonValue() = default; // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : data_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonValue(T value)
    {
        if constexpr (std::is_signed_v<T>)
            data_ = Integer{static_cast<std::int64_t>(value) < 0, magnitude(static_cast<std::int64_t>(value))};
        else
            data_ = Integer{false, static_cast<std::uint64_t>(value)};
    }
    JsonValue(float value) : data_(Real{double(value), value, true}) {}
    JsonValue(double value) : data_(Real{value, std::nullopt, false}) {}
    JsonValue(std::string value) : data_(std::move(value)) {}
    JsonValue(std::string_view value) : data_(std::string(value)) {}
    JsonValue(const char* value) : data_(std::string(value)) {}
    JsonValue(const QString& value) : data_(value.toStdString()) {}
    JsonValue(JsonArray value) : data_(std::move(value)) {}
    JsonValue(JsonObject value) : data_(std::move(value)) {}

    // A real read from text: `text` is the number as written, so a 32-bit
    // reader gets the float nearest to it, not a double narrowed twice.
    static JsonValue realFromText(double value, std::string_view text);

    JsonType type() const { return static_cast<JsonType>(data_.index()); }
    bool isNull() const { return type() == JsonType::null; }
    bool isBool() const { return type() == JsonType::boolean; }
    bool isInteger() const { return type() == JsonType::integer; }
    bool isReal() const { return type() == JsonType::real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == JsonType::string; }
    bool isArray() const { return type() == JsonType::array; }
    bool isObject() const { return type() == JsonType::object; }

    // Typed views; empty when the value is of another kind or out of range.
    std::optional<bool> toBool() const;
    // Integers, and reals that hold an integral value exactly.
    std::optional<std::int64_t> toInt64() const;
    std::optional<std::uint64_t> toUInt64() const;
    template <std::integral T>
    std::optional<T> toInteger() const;
    // Any number; a real beyond the float range gives no value.
    std::optional<float> toFloat() const;
    std::optional<double> toDouble() const;

    const std::string* string() const { return std::get_if<std::string>(&data_); }
    const JsonArray* array() const { return std::get_if<JsonArray>(&data_); }
    const JsonObject* object() const { return std::get_if<JsonObject>(&data_); }
    JsonArray* array() { return std::get_if<JsonArray>(&data_); }
    JsonObject* object() { return std::get_if<JsonObject>(&data_); }

    // Member of an object; null when absent or not an object.
    const JsonValue* find(std::string_view key) const;

    // For the writer.
    bool realIsSingle() const;
    bool integerIsNegative() const;
    std::uint64_t integerMagnitude() const;

    // Same kind and value; reals compare by value.
    friend bool operator==(const JsonValue&, const JsonValue&);

private:
    struct Integer {
        bool negative = false;
        std::uint64_t magnitude = 0;
        friend bool operator==(const Integer&, const Integer&) = default;
    };
    struct Real {
        double value = 0.0;
        // The float nearest to the written number; empty beyond the float
        // range, and for values made from a double (narrowed on demand).
        std::optional<float> single;
        bool fromFloat = false;
        friend bool operator==(const Real& a, const Real& b) { return a.value == b.value; }
    };

    static std::uint64_t magnitude(std::int64_t v)
    {
        return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    }

    std::variant<std::nullptr_t, bool, Integer, Real, std::string, JsonArray, JsonObject> data_{nullptr};
};

struct JsonMember {
    std::string key;
    JsonValue value;
    friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

template <std::integral T>
std::optional<T> JsonValue::toInteger() const
{
    if constexpr (std::is_signed_v<T>) {
        const auto v = toInt64();
        if (!v || !std::in_range<T>(*v))
            return std::nullopt;
        return static_cast<T>(*v);
    } else {
        const auto v = toUInt64();
        if (!v || !std::in_range<T>(*v))
            return std::nullopt;
        return static_cast<T>(*v);
    }
}

} // namespace halcyonite
