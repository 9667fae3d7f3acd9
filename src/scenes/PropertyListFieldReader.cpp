/*
 * Turns property-list values into typed fields and reports failures as text that names the place.
 * The reader looks a key up with member, a decode overload chosen by the field's type converts the
 * value, and keep stores the error if it is the first. Once an error is held, member gives
 * nullptr, so the later calls of a chain decode nothing and the first error survives to the end.
 */
#include "scenes/PropertyListFieldReader.h"

#include <cmath>
#include <limits>

namespace halcyonite {

namespace plist_fields {

// "scene" and "name" give "scene.name"; at the root the key stands alone, without a leading dot.
std::string join(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string mismatch(const std::string& path, const char* expected, const PropertyList& found)
{
    return (path.empty() ? std::string("the root") : path) + ": expected " + expected + ", found "
        + PropertyList::typeName(found.type());
}

std::optional<std::string> decode(const PropertyList& value, std::string& out, const std::string& path)
{
    const auto* text = value.asString();
    if (!text)
        return mismatch(path, "a string", value);
    out = *text;
    return std::nullopt;
}

std::optional<std::string> decode(const PropertyList& value, bool& out, const std::string& path)
{
    const auto* flag = value.asBool();
    if (!flag)
        return mismatch(path, "a Boolean", value);
    out = *flag;
    return std::nullopt;
}

std::optional<std::string> decode(const PropertyList& value, float& out, const std::string& path)
{
    if (const auto* real = value.asReal()) {
        // A finite double beyond the float range becomes an infinity here;
        // the value is kept rather than the whole record refused.
        out = static_cast<float>(*real);
        return std::nullopt;
    }
    // Integers beyond 2^24 may be rounded: 16,777,217 becomes 16,777,216.
    if (const auto* integer = value.asInteger()) {
        out = static_cast<float>(*integer);
        return std::nullopt;
    }
    return mismatch(path, "a number", value);
}

std::optional<std::string> decode(const PropertyList& value, std::int64_t& out, const std::string& path)
{
    if (const auto* integer = value.asInteger()) {
        out = *integer;
        return std::nullopt;
    }
    if (const auto* real = value.asReal()) {
        // 2^63 as a double; the range is half-open.
        constexpr double limit = 9223372036854775808.0;
        // 3.0 is read as 3, while 2.5 is refused. The range test must come before the cast, which
        // is undefined for a double outside the 64-bit range: -2^63 fits, but 2^63 is one more
        // than the largest value.
        if (std::isfinite(*real) && std::trunc(*real) == *real && *real >= -limit && *real < limit) {
            out = static_cast<std::int64_t>(*real);
            return std::nullopt;
        }
        return path + ": the number " + std::to_string(*real) + " is not a whole number";
    }
    return mismatch(path, "an integer", value);
}

std::optional<std::string> decode(const PropertyList& value, PropertyList::Date& out, const std::string& path)
{
    const auto* date = value.asDate();
    if (!date)
        return mismatch(path, "a date", value);
    out = *date;
    return std::nullopt;
}

std::optional<std::string> decode(const PropertyList& value, PropertyList::Data& out, const std::string& path)
{
    const auto* data = value.asData();
    if (!data)
        return mismatch(path, "data", value);
    out = *data;
    return std::nullopt;
}

std::optional<std::string> decode(const PropertyList& value, std::vector<float>& out, const std::string& path)
{
    const auto* array = value.asArray();
    if (!array)
        return mismatch(path, "an array", value);
    // Filled aside and moved at the end, so out keeps its old content when a component fails.
    std::vector<float> decoded;
    decoded.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        float component = 0.0f;
        if (auto error = decode((*array)[i], component, path + "[" + std::to_string(i) + "]"))
            return error;
        decoded.push_back(component);
    }
    out = std::move(decoded);
    return std::nullopt;
}

} // namespace plist_fields

// dictionary_ points into value, which must therefore outlive the reader; the header deletes the
// overload for temporaries for this reason.
PropertyListFieldReader::PropertyListFieldReader(const platform::PropertyList& value, std::string path)
    : dictionary_(value.asDictionary()), path_(std::move(path))
{
    if (!dictionary_)
        error_ = plist_fields::mismatch(path_, "a dictionary", value);
}

const platform::PropertyList* PropertyListFieldReader::member(std::string_view key, bool required)
{
    // Also guards the lookup below: dictionary_ is null only when the constructor has already set
    // an error.
    if (error_)
        return nullptr;
    auto found = dictionary_->find(key);
    if (found == dictionary_->end()) {
        if (required)
            error_ = (path_.empty() ? std::string("the root") : path_) + ": the required key \"" + std::string(key)
                + "\" is missing";
        return nullptr;
    }
    // Points into the dictionary itself, so it is valid only as long as the value the reader was
    // made from.
    return &found->second;
}

// A later error is discarded, and an empty one never clears the error already held.
void PropertyListFieldReader::keep(std::optional<std::string> error)
{
    if (error && !error_)
        error_ = std::move(error);
}

} // namespace halcyonite
