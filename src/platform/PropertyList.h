#pragma once

// One property-list value: the tree the settings file, the scene library and
// scene exchange files are made of. A plain value: copy it, compare it, build
// it from literals. Integers and reals stay distinct (5 and 5.0 are different
// values), strings are UTF-8, dates are seconds since 1 January 2001 UTC.
// Reading and writing files is in PropertyListCoding.h.

#include <compare>
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace halcyonite::platform {

class PropertyList {
public:
    struct Date {
        // Seconds between 1970-01-01 and 2001-01-01, both UTC.
        static constexpr double unixEpochOffset = 978307200.0;

        double secondsSince2001 = 0.0;

        static Date fromUnixTime(double seconds) { return {seconds - unixEpochOffset}; }
        double unixTime() const { return secondsSince2001 + unixEpochOffset; }
        bool operator==(const Date&) const = default;
    };
    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<PropertyList>;
    // Sorted by key, so encoding the same tree gives the same bytes.
    using Dictionary = std::map<std::string, PropertyList, std::less<>>;

    enum class Type { boolean, integer, real, string, date, data, array, dictionary };

    // An empty dictionary, the usual root.
    PropertyList() : value_(Dictionary{}) {}
    PropertyList(bool value) : value_(value) {}
    template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>) PropertyList(T value)
        : value_(static_cast<std::int64_t>(value))
    {}
    PropertyList(double value) : value_(value) {}
    PropertyList(std::string value) : value_(std::move(value)) {}
    PropertyList(std::string_view value) : value_(std::string(value)) {}
    PropertyList(const char* value) : value_(std::string(value)) {}
    PropertyList(Date value) : value_(value) {}
    PropertyList(Data value) : value_(std::move(value)) {}
    PropertyList(Array value) : value_(std::move(value)) {}
    PropertyList(Dictionary value) : value_(std::move(value)) {}

    Type type() const { return static_cast<Type>(value_.index()); }

    // Each returns nullptr when the value is of another type.
    const bool* asBool() const { return std::get_if<bool>(&value_); }
    const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&value_); }
    const double* asReal() const { return std::get_if<double>(&value_); }
    const std::string* asString() const { return std::get_if<std::string>(&value_); }
    const Date* asDate() const { return std::get_if<Date>(&value_); }
    const Data* asData() const { return std::get_if<Data>(&value_); }
    const Array* asArray() const { return std::get_if<Array>(&value_); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value_); }
    Array* asArray() { return std::get_if<Array>(&value_); }
    Dictionary* asDictionary() { return std::get_if<Dictionary>(&value_); }

    // The member under `key` of a dictionary; nullptr when there is none or
    // this is not a dictionary.
    const PropertyList* find(std::string_view key) const;

    static const char* typeName(Type type);

    bool operator==(const PropertyList&) const = default;

private:
    // The order matches Type.
    std::variant<bool, std::int64_t, double, std::string, Date, Data, Array, Dictionary> value_;
};

} // namespace halcyonite::platform
