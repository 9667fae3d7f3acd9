/*
 * Implements the JSON value type, its ordered object and the numeric conversions. Integers are
 * held as a sign and a 64-bit magnitude, which covers both signed and unsigned ranges; reals hold
 * a double and, when known, the nearest float. Conversions return nothing when the kind is wrong
 * or the target cannot hold the number, so callers have to test the result before using it.
 */
#include "settings/JsonValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace halcyonite {

std::string_view jsonTypeName(JsonType type)
{
    switch (type) {
    case JsonType::null: return "null";
    case JsonType::boolean: return "a Boolean";
    case JsonType::integer: return "an integer";
    case JsonType::real: return "a real number";
    case JsonType::string: return "a string";
    case JsonType::array: return "an array";
    case JsonType::object: return "an object";
    }
    return "an unknown kind";
}

JsonObject::JsonObject() = default;
JsonObject::JsonObject(const JsonObject&) = default;
JsonObject::JsonObject(JsonObject&&) noexcept = default;
JsonObject& JsonObject::operator=(const JsonObject&) = default;
JsonObject& JsonObject::operator=(JsonObject&&) noexcept = default;
JsonObject::~JsonObject() = default;

// Replacing a value keeps the member's original position, and only a new name is appended. Both
// this and find() search linearly, so filling an object costs quadratic time in its member count.
JsonObject& JsonObject::set(std::string key, JsonValue value)
{
    for (auto& member : members_) {
        if (member.key == key) {
            member.value = std::move(value);
            return *this;
        }
    }
    members_.push_back(JsonMember{std::move(key), std::move(value)});
    return *this;
}

// The result points at the stored value rather than a copy, so it must not outlive the object.
const JsonValue* JsonObject::find(std::string_view key) const
{
    for (const auto& member : members_)
        if (member.key == key)
            return &member.value;
    return nullptr;
}

std::size_t JsonObject::size() const
{
    return members_.size();
}
bool JsonObject::empty() const
{
    return members_.empty();
}
JsonObject::const_iterator JsonObject::begin() const
{
    return members_.begin();
}
JsonObject::const_iterator JsonObject::end() const
{
    return members_.end();
}

bool operator==(const JsonObject& a, const JsonObject& b)
{
    return a.members_ == b.members_;
}

// Parses the text a second time as a float, because rounding first to double and then to float can
// land on a neighbouring float. A number such as 1e39 leaves the float empty, which toFloat()
// later reports as out of range.
JsonValue JsonValue::realFromText(double value, std::string_view text)
{
    JsonValue result;
    Real real{value, std::nullopt, false};
    float single = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), single);
    if (ec == std::errc{} && end == text.data() + text.size())
        real.single = single;
    else if (ec == std::errc::result_out_of_range && std::fabs(value) <= std::numeric_limits<float>::max())
        real.single = static_cast<float>(value); // underflow: the nearest float is zero or subnormal
    result.data_ = real;
    return result;
}

std::optional<bool> JsonValue::toBool() const
{
    if (const auto* b = std::get_if<bool>(&data_))
        return *b;
    return std::nullopt;
}

std::optional<std::int64_t> JsonValue::toInt64() const
{
    if (const auto* i = std::get_if<Integer>(&data_)) {
        constexpr auto maxMagnitude = std::uint64_t(std::numeric_limits<std::int64_t>::max());
        if (!i->negative)
            return i->magnitude <= maxMagnitude ? std::optional(std::int64_t(i->magnitude)) : std::nullopt;
        // The magnitude is checked before negating; 2^63 is valid only as a negative number and
        // cannot be formed by negation, hence the separate case below.
        if (i->magnitude <= maxMagnitude)
            return -std::int64_t(i->magnitude);
        if (i->magnitude == maxMagnitude + 1)
            return std::numeric_limits<std::int64_t>::min();
        return std::nullopt;
    }
    if (const auto* r = std::get_if<Real>(&data_)) {
        // 2^63 is exact in a double; the range is [-2^63, 2^63).
        if (std::isfinite(r->value) && std::trunc(r->value) == r->value && r->value >= -0x1p63 && r->value < 0x1p63)
            return static_cast<std::int64_t>(r->value);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> JsonValue::toUInt64() const
{
    if (const auto* i = std::get_if<Integer>(&data_)) {
        if (i->negative && i->magnitude != 0)
            return std::nullopt;
        return i->magnitude;
    }
    if (const auto* r = std::get_if<Real>(&data_)) {
        // Negative zero passes the comparison with 0 and gives 0.
        if (std::isfinite(r->value) && std::trunc(r->value) == r->value && r->value >= 0 && r->value < 0x1p64)
            return static_cast<std::uint64_t>(r->value);
    }
    return std::nullopt;
}

std::optional<float> JsonValue::toFloat() const
{
    if (const auto* r = std::get_if<Real>(&data_)) {
        if (r->single)
            return r->single;
        // Reached when no float was stored. NaN and infinities skip the range check and are passed
        // on as floats.
        if (std::isfinite(r->value) && std::fabs(r->value) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(r->value);
    }
    if (const auto* i = std::get_if<Integer>(&data_)) {
        // Even the largest 64-bit magnitude lies within float range, so no check is needed, but
        // precision can be lost: 16777217 becomes 16777216.
        const auto m = static_cast<float>(i->magnitude);
        return i->negative ? -m : m;
    }
    return std::nullopt;
}

std::optional<double> JsonValue::toDouble() const
{
    if (const auto* r = std::get_if<Real>(&data_))
        return r->value;
    if (const auto* i = std::get_if<Integer>(&data_)) {
        const auto m = static_cast<double>(i->magnitude);
        return i->negative ? -m : m;
    }
    return std::nullopt;
}

const JsonValue* JsonValue::find(std::string_view key) const
{
    const auto* o = object();
    return o ? o->find(key) : nullptr;
}

// Reports the fromFloat flag, not whether a float is stored; a real made by realFromText() can
// hold one and still return false.
bool JsonValue::realIsSingle() const
{
    const auto* r = std::get_if<Real>(&data_);
    return r && r->fromFloat;
}

bool JsonValue::integerIsNegative() const
{
    const auto* i = std::get_if<Integer>(&data_);
    return i && i->negative && i->magnitude != 0;
}

// Gives 0 for other kinds too, so check the type first.
std::uint64_t JsonValue::integerMagnitude() const
{
    const auto* i = std::get_if<Integer>(&data_);
    return i ? i->magnitude : 0;
}

bool operator==(const JsonValue& a, const JsonValue& b)
{
    // Kinds are never mixed, so the integer 35 and the real 35.0 differ.
    if (a.type() != b.type())
        return false;
    // Reals compare by their double alone, ignoring the stored float and its flag; NaN is
    // therefore unequal to itself.
    if (a.isReal())
        return *a.toDouble() == *b.toDouble();
    if (a.isInteger())
        return a.integerIsNegative() == b.integerIsNegative() && a.integerMagnitude() == b.integerMagnitude();
    return a.data_ == b.data_;
}

} // namespace halcyonite
