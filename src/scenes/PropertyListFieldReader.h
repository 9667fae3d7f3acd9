#pragma once
// Reads the members of one property-list dictionary into a record's fields,
// keeping the first error:
//
//   PropertyListFieldReader reader(value, "scene");
//   reader.require("name", record.name).optional("previewFileName", record.previewFileName);
//   if (!reader.ok()) return failure(reader.error());
//
// require(): a missing key or a value of the wrong kind is an error.
// optional(): a missing key leaves the field absent; a present key of the
// wrong kind is still an error. Keys the record does not know are ignored.
// Errors name the path to the value ("scene.payload.colors.tint[1]: expected
// a number, found a string").
//
// Kinds: texts are strings, dates dates, data data, Booleans Booleans. A
// 32-bit float reads a real or an integer (the nearest float; a value beyond
// the float range becomes an infinity, which appliers treat as no value). A
// 64-bit integer reads an integer, or a real that holds a whole number in
// range.

#include "platform/PropertyList.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {

namespace plist_fields {

using platform::PropertyList;

// Each gives an error text (without the path) or nothing.
std::optional<std::string> decode(const PropertyList& value, std::string& out, const std::string& path);
std::optional<std::string> decode(const PropertyList& value, bool& out, const std::string& path);
std::optional<std::string> decode(const PropertyList& value, float& out, const std::string& path);
std::optional<std::string> decode(const PropertyList& value, std::int64_t& out, const std::string& path);
std::optional<std::string> decode(const PropertyList& value, PropertyList::Date& out, const std::string& path);
std::optional<std::string> decode(const PropertyList& value, PropertyList::Data& out, const std::string& path);
std::optional<std::string> decode(const PropertyList& value, std::vector<float>& out, const std::string& path);

template <typename T, typename Less>
std::optional<std::string> decode(const PropertyList& value, std::map<std::string, T, Less>& out,
                                  const std::string& path);

std::string mismatch(const std::string& path, const char* expected, const PropertyList& found);
std::string join(const std::string& path, std::string_view key);

template <typename T, typename Less>
std::optional<std::string> decode(const PropertyList& value, std::map<std::string, T, Less>& out,
                                  const std::string& path)
{
    const auto* dictionary = value.asDictionary();
    if (!dictionary)
        return mismatch(path, "a dictionary", value);
    std::map<std::string, T, Less> decoded;
    for (const auto& [key, item] : *dictionary) {
        T entry{};
        if (auto error = decode(item, entry, join(path, key)))
            return error;
        decoded.emplace(key, std::move(entry));
    }
    out = std::move(decoded);
    return std::nullopt;
}

} // namespace plist_fields

class PropertyListFieldReader {
public:
    PropertyListFieldReader(const platform::PropertyList& value, std::string path);
    PropertyListFieldReader(platform::PropertyList&&, std::string) = delete;

    template <typename T>
    PropertyListFieldReader& require(std::string_view key, T& out)
    {
        if (const auto* value = member(key, true))
            keep(plist_fields::decode(*value, out, plist_fields::join(path_, key)));
        return *this;
    }

    template <typename T>
    PropertyListFieldReader& optional(std::string_view key, std::optional<T>& out)
    {
        out.reset();
        if (const auto* value = member(key, false)) {
            T decoded{};
            keep(plist_fields::decode(*value, decoded, plist_fields::join(path_, key)));
            if (ok())
                out = std::move(decoded);
        }
        return *this;
    }

    // For nested records: the value under a required key, or nullptr (and an
    // error) when it is missing.
    const platform::PropertyList* member(std::string_view key, bool required);
    const std::string& path() const { return path_; }

    void keep(std::optional<std::string> error);
    bool ok() const { return !error_; }
    const std::string& error() const { return *error_; }

private:
    const platform::PropertyList::Dictionary* dictionary_ = nullptr;
    std::string path_;
    std::optional<std::string> error_;
};

} // namespace halcyonite
